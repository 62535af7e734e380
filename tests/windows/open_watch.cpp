#include "open_watch.h"

// Windows tells of changes to a folder, never of a file opened for reading.
namespace brisklet::test {

OpenWatch::OpenWatch(const std::filesystem::path&) : handle_(-1) {}
OpenWatch::~OpenWatch() = default;
bool OpenWatch::opened() const { return false; }
bool OpenWatch::works() { return false; }

}  // namespace brisklet::test
