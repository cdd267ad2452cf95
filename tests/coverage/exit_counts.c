/* A test's child process often ends with _Exit (or _exit), which skips the
 * handler that writes gcov's counters: what the child ran would count as
 * never reached.  A coverage build links the test programs with these in
 * place of the C library's two (ld --wrap), writing the counters first. */
#include <stdlib.h>

void __gcov_dump(void);
_Noreturn void __real__Exit(int status);
_Noreturn void __real__exit(int status);

_Noreturn void __wrap__Exit(int status) {
    __gcov_dump();
    __real__Exit(status);
}

_Noreturn void __wrap__exit(int status) {
    __gcov_dump();
    __real__exit(status);
}
