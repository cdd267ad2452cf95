// The library's version, from the header it was built with.
#include "valio/valio.h"

#define VALIO_TEXT_(x) #x
#define VALIO_NUMBER_TEXT_(x) VALIO_TEXT_(x)

const char *valio_version(void) {
    return VALIO_NUMBER_TEXT_(VALIO_VERSION_MAJOR) "." VALIO_NUMBER_TEXT_(VALIO_VERSION_MINOR) "." VALIO_NUMBER_TEXT_(
        VALIO_VERSION_PATCH);
}
