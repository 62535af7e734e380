#pragma once
// What rights this process runs with.

namespace brisklet {

// Whether the process runs with the system's full rights (root; on Windows
// an elevated administrator).
bool runs_with_full_rights();

}  // namespace brisklet
