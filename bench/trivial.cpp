// The trivial program the start-up figure is measured against: a C++ program (the same
// compiler, flags and C++ library) that only starts and exits.
#include <cstdio>

int main() { return std::fflush(stdout); }
