// VALIO_ALWAYS_INLINE: a function on the hottest paths, inlined into each of
// its callers whatever the optimiser would choose (a call there costs more
// than the work).
//
// The coverage build defines VALIO_ONE_COPY_OF_INLINES: each inlined copy
// would have its own branch counters, so a branch that a caller's constant
// argument decides would count as missed in that copy.  One copy counts each
// branch of the code once, as the source has it.
#pragma once

#if defined(VALIO_ONE_COPY_OF_INLINES)
#define VALIO_ALWAYS_INLINE inline
#else
#define VALIO_ALWAYS_INLINE [[gnu::always_inline]] inline
#endif
