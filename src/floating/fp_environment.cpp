#include "floating/fp_environment.h"

#include <cfenv>

#if defined(__GNUC__) && (defined(__x86_64__) || (defined(__i386__) && defined(__SSE2__)))
#define CON_FP_REGISTERS 1
#else
#define CON_FP_REGISTERS 0
#endif

namespace floating {

#if !FLOATING_FLAGS_IN_SOFTWARE
void fp_raise(int excepts) { std::feraiseexcept(excepts); }
#endif

#if CON_FP_REGISTERS
namespace {

// The flags sit in bits 0 to 5 of the x87 status word and of MXCSR alike,
// in <cfenv>'s order (bit 1, a denormal operand, is in FE_ALL_EXCEPT on
// Windows only); the rounding field is bits 10 and 11 of the x87
// control word and bits 13 and 14 of MXCSR.
static_assert((FE_ALL_EXCEPT & ~0x3f) == 0 && FE_INVALID == 0x01 && FE_DIVBYZERO == 0x04 &&
              FE_OVERFLOW == 0x08 && FE_UNDERFLOW == 0x10 && FE_INEXACT == 0x20);
static_assert(FE_TONEAREST == 0 && FE_DOWNWARD == 0x400 && FE_UPWARD == 0x800 &&
              FE_TOWARDZERO == 0xc00);
constexpr unsigned rounding_field = 0xc00;
constexpr unsigned mxcsr_rounding_shift = 3;
// MXCSR with every exception masked, every flag low, rounding to nearest,
// denormals neither flushed nor read as zero.
constexpr unsigned mxcsr_default = 0x1f80;

// The x87 environment as fnstenv stores it in 32-bit protected mode, which
// both 64-bit and 32-bit code use.
struct X87Environment {
    unsigned short control, unused1, status, unused2;
    unsigned rest[5];
};

unsigned short x87_status() {
    unsigned short status = 0;
    __asm__ __volatile__("fnstsw %0" : "=am"(status));
    return status;
}

unsigned short x87_control() {
    unsigned short control = 0;
    __asm__ __volatile__("fnstcw %0" : "=m"(control));
    return control;
}

void set_x87_control(unsigned short control) { __asm__ __volatile__("fldcw %0" : : "m"(control)); }

unsigned mxcsr() {
    unsigned value = 0;
    __asm__ __volatile__("stmxcsr %0" : "=m"(value));
    return value;
}

void set_mxcsr(unsigned value) { __asm__ __volatile__("ldmxcsr %0" : : "m"(value)); }

}  // namespace

int fp_raised(int excepts) {
    const unsigned flags = (x87_status() | mxcsr()) & static_cast<unsigned>(FE_ALL_EXCEPT);
    return static_cast<int>(flags & static_cast<unsigned>(excepts));
}

void fp_clear(int excepts) {
    const unsigned clear = static_cast<unsigned>(excepts & FE_ALL_EXCEPT);
    // Each unit is written only when it holds one of the flags: loading the
    // x87 environment costs far more than reading the status word.
    if ((x87_status() & clear) != 0) {
        X87Environment env{};
        __asm__ __volatile__("fnstenv %0" : "=m"(env));
        env.status = static_cast<unsigned short>(env.status & ~clear);
        __asm__ __volatile__("fldenv %0" : : "m"(env));
    }
    const unsigned sse = mxcsr();
    if ((sse & clear) != 0) set_mxcsr(sse & ~clear);
}

int fp_rounding() { return static_cast<int>(x87_control() & rounding_field); }

bool fp_set_rounding(int mode) {
    const auto field = static_cast<unsigned>(mode);
    if ((field & ~rounding_field) != 0) return false;
    set_x87_control(static_cast<unsigned short>((x87_control() & ~rounding_field) | field));
    set_mxcsr((mxcsr() & ~(rounding_field << mxcsr_rounding_shift)) | field << mxcsr_rounding_shift);
    return true;
}

void fp_set_default() {
    // fninit: every x87 exception masked and flag low, rounding to nearest,
    // the 64-bit significand, and the register stack empty, as it is
    // between calls.
    __asm__ __volatile__("fninit");
    set_mxcsr(mxcsr_default);
}

#else

namespace {

#if defined(__GNUC__) && defined(__i386__)
// Precision control of the x87 control word: 0b11 selects the 64-bit
// significand.  Linux starts processes that way, other systems need not.
void use_extended_x87_precision() {
    unsigned short control = 0;
    __asm__ __volatile__("fnstcw %0" : "=m"(control));
    control = static_cast<unsigned short>(control | 0x0300u);
    __asm__ __volatile__("fldcw %0" : : "m"(control));
}
#else
void use_extended_x87_precision() {}
#endif

}  // namespace

#if FLOATING_FLAGS_IN_SOFTWARE
namespace {

// The flags raised since they were last lowered, per thread as the
// hardware's are.  The initial-exec model reads it from the thread pointer:
// the general one would make the shared library load the dynamic loader by
// name for __tls_get_addr.
[[gnu::tls_model("initial-exec")]] thread_local int raised_flags = 0;

}  // namespace

int fp_raised(int excepts) { return raised_flags & excepts & FE_ALL_EXCEPT; }

void fp_clear(int excepts) { raised_flags &= ~excepts; }

void fp_raise(int excepts) { raised_flags |= excepts & FE_ALL_EXCEPT; }
#else
int fp_raised(int excepts) { return std::fetestexcept(excepts); }

void fp_clear(int excepts) { std::feclearexcept(excepts); }
#endif

// The rounding mode is the C library's even where the software routines
// never read it: strtod does.
int fp_rounding() { return std::fegetround(); }

bool fp_set_rounding(int mode) { return std::fesetround(mode) == 0; }

void fp_set_default() {
    // The default environment masks every exception, clears every flag and
    // rounds to nearest; it also leaves denormals alone (no flush to zero).
    std::fesetenv(FE_DFL_ENV);
    fp_clear(FE_ALL_EXCEPT);  // Windows' FE_DFL_ENV leaves the SSE flags set
    std::fesetround(FE_TONEAREST);
    use_extended_x87_precision();
}

#endif

}  // namespace floating
