#include "descriptor_limits.h"

// Windows has no limit of open handles to lower: nothing to do.
namespace brisklet::test {

struct OpenFileLimit::Saved {};
OpenFileLimit::OpenFileLimit(size_t) {}
OpenFileLimit::~OpenFileLimit() = default;
bool OpenFileLimit::works() { return false; }

struct SpareDescriptors::Taken {};
SpareDescriptors::SpareDescriptors(size_t) {}
SpareDescriptors::~SpareDescriptors() = default;

}  // namespace brisklet::test
