/* The parent's program: valio's header and library with no flags of its own. */
#ifdef PARENT_USES_VALIO
#include <valio.h>
#endif

int main(void) {
#ifdef PARENT_USES_VALIO
    double share = 0.125;
    vpr("share", &share, "lf\n");
#endif
    return 0;
}
