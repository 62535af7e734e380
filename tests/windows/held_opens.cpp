#include "held_opens.h"

// Windows lets only drivers hold another process's open of a file.
namespace brisklet::test {

struct HeldOpens::Watcher {};

HeldOpens::HeldOpens(const std::filesystem::path&, Change) {}
HeldOpens::~HeldOpens() = default;

}  // namespace brisklet::test
