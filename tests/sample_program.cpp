// The smallest object of each kind the hand-over tests tell apart: built as
// a shared library and as a program that loads at a fixed address.
int main() { return 0; }
