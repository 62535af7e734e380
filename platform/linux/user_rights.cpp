#include "platform/user_rights.h"

#include <unistd.h>

namespace brisklet {

bool runs_with_full_rights() { return ::geteuid() == 0; }

}  // namespace brisklet
