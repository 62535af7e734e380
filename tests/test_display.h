#pragma once
// The display the window tests draw on, chosen before the toolkit starts.
namespace brisklet::test {

// Unless the caller chose one already.
void choose_test_display();

}  // namespace brisklet::test
