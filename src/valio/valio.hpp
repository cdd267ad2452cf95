// valio for C++: vpr and vin with the value's type checked against the spec.
//
//   std::int16_t count = 3;
//   double length = 2.5;
//   valio::print("count", count, "d\n");              // count = 3
//   valio::prompt("Length", length, "lf", 2.0, "mm");  // Length [2 mm] ?
//   valio::print("count", count, "ld\n");              // does not compile
//
// The value is passed by reference: a number or a character as itself, a
// text as a `const char *` or a char array.  The target of prompt is a
// variable; a text target is a char array of at least 40 characters, the
// room vin needs (checked while compiling).
//
// A value matches a type code when it has that code's width and signedness,
// whatever the platform's own int and long (see valio.h): std::int16_t for
// "hd", "d", "i" and "%6d"; std::uint16_t for "hu", "u"; std::int32_t for
// "ld"; std::uint32_t for "lu"; float for "f", "e", "g"; double for "lf",
// "le mm"; an 8-bit character type for "c"; a text for "s".  So double with
// "d", "f" or "x", float with "lf", std::int16_t with "ld" and a 32-bit int
// with "d" do not compile.
//
// A spec given as a string literal (or a constexpr char array; a const one
// that is not constexpr does not compile) is classified while compiling, by
// the rules of cf; one that names another type than the value's, or none,
// is a compile error whose message shows the value's type and the spec:
// "in 'constexpr' expansion of 'valio::spec_for<double>("d")'".
// A spec given through a pointer is checked when the call runs: one that
// names another type prints the routine's error line ("vpr ERROR",
// "VIN ERROR") and touches nothing, one that names no type, or a null
// pointer, gives what vpr and vin give for it.
//
// A call prints exactly the bytes and stores exactly the value that vpr or
// vin does with the same arguments, and allocates nothing; with a literal
// spec it compiles (optimised) to the call of vpr or vin itself.
#ifndef VALIO_HPP
#define VALIO_HPP

#if __cplusplus < 202002L
#error "valio.hpp needs C++20 (consteval); valio.h serves older C++"
#endif

#include <cstddef>
#include <cstdio>
#include <memory>
#include <type_traits>

#include "valio.h"
#include "valio_code.hpp"

namespace valio {

// The room a text target of vin needs: a whole answer line and its terminator.
inline constexpr std::size_t text_room = 40;

// True when an object of that kind (VALIO_KIND_...) and size in bytes holds
// a value of the type that `code` names.  The size of a text is not looked at.
constexpr bool fits(int code, int kind, std::size_t size) {
    switch (code) {
    case VT_CHAR:
        return (kind == VALIO_KIND_CHARACTER || kind == VALIO_KIND_CHAR) && size == 1;
    case VT_STRING:
        return kind == VALIO_KIND_TEXT || kind == VALIO_KIND_CHAR;
    case VT_SHORT: case VT_INT: return kind == VALIO_KIND_SIGNED && size == 2;
    case VT_USHORT: case VT_UINT: return kind == VALIO_KIND_UNSIGNED && size == 2;
    case VT_LONG: return kind == VALIO_KIND_SIGNED && size == 4;
    case VT_ULONG: return kind == VALIO_KIND_UNSIGNED && size == 4;
    case VT_FLOAT: return kind == VALIO_KIND_FLOATING && size == 4;
    case VT_DOUBLE: return kind == VALIO_KIND_FLOATING && size == 8;
    default: return false;
    }
}

namespace typed_detail {

template <class T>
inline constexpr bool is_char = std::is_same_v<std::remove_cv_t<T>, char>;

// The kind of a C++ value type.  Only char arrays and char pointers are
// texts; a single char is a character.  bool and the wide character types
// are no integers here.
template <class T>
constexpr int kind_of() {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_array_v<U>) {
        return is_char<std::remove_extent_t<U>> ? VALIO_KIND_TEXT : VALIO_KIND_OTHER;
    } else if constexpr (std::is_pointer_v<U>) {
        return is_char<std::remove_pointer_t<U>> ? VALIO_KIND_TEXT : VALIO_KIND_OTHER;
    } else if constexpr (std::is_same_v<U, char> || std::is_same_v<U, signed char> ||
                         std::is_same_v<U, unsigned char> || std::is_same_v<U, char8_t>) {
        return VALIO_KIND_CHARACTER;
    } else if constexpr (std::is_integral_v<U> && !std::is_same_v<U, bool> &&
                         !std::is_same_v<U, wchar_t> && !std::is_same_v<U, char16_t> &&
                         !std::is_same_v<U, char32_t>) {
        return std::is_signed_v<U> ? VALIO_KIND_SIGNED : VALIO_KIND_UNSIGNED;
    } else if constexpr (std::is_same_v<U, long double>) {
        return VALIO_KIND_LONG_DOUBLE;
    } else if constexpr (std::is_floating_point_v<U>) {
        return VALIO_KIND_FLOATING;
    } else {
        return VALIO_KIND_OTHER;
    }
}

// The size handed to the check: the room of an array, nothing for a pointer.
template <class T>
constexpr std::size_t size_of() {
    if constexpr (std::is_pointer_v<T>) return 0;
    else return sizeof(T);
}

// The address vpr and vin take: a text's first character, else the object.
template <class T>
constexpr const void *address_of(const T &value) {
    if constexpr (std::is_pointer_v<T>) return value;
    else if constexpr (std::is_array_v<T>) return &value[0];
    else return std::addressof(value);
}
template <class T>
constexpr void *address_of(T &target) {
    if constexpr (std::is_array_v<T>) return &target[0];
    else return std::addressof(target);
}

// Never defined: a constant evaluation that reaches one of them fails, and
// the compiler's message names it.
void the_spec_names_no_type();
void the_spec_names_another_type_than_the_value();

}  // namespace typed_detail

// A conversion spec for a value of type T.  From a const char array (a
// string literal) it is checked while compiling; from a pointer or a
// writable array, when the call runs.
template <class T>
class spec_for {
public:
    template <std::size_t N>
    consteval spec_for(const char (&spec)[N]) : text_(spec), checked_(true) {
        const int code = code_of(spec);
        if (code < 0) typed_detail::the_spec_names_no_type();
        if (!fits(code, typed_detail::kind_of<T>(), typed_detail::size_of<T>()))
            typed_detail::the_spec_names_another_type_than_the_value();
    }
    template <std::size_t N>
    spec_for(char (&spec)[N]) : text_(spec) {}
    template <class P>
        requires std::is_same_v<P, const char *> || std::is_same_v<P, char *>
    spec_for(P spec) : text_(spec) {}

    const char *text() const { return text_; }
    bool checked() const { return checked_; }

private:
    const char *text_;
    bool checked_ = false;  // while compiling; else the call checks it
};

// vpr(name, &value, spec), for a value of the type the spec names.
template <class T>
void print(const char *name, const T &value, std::type_identity_t<spec_for<T>> spec) {
    static_assert(typed_detail::kind_of<T>() != VALIO_KIND_OTHER,
                  "valio::print: the value must be a number, a character or a text");
    if (spec.checked())
        valio_vpr(name, typed_detail::address_of(value), spec.text());
    else
        valio_print(name, typed_detail::address_of(value), typed_detail::kind_of<T>(),
                    typed_detail::size_of<T>(), spec.text());
}

namespace typed_detail {
// What both forms of prompt ask of their target.
template <class T>
constexpr void check_prompt_target() {
    static_assert(!std::is_const_v<T>, "valio::prompt: the target must be writable");
    static_assert(!std::is_pointer_v<T>,
                  "valio::prompt: a text target must be a char array, not a pointer");
    static_assert(!std::is_array_v<T> || sizeof(T) >= text_room,
                  "valio::prompt: a text target must have room for 40 characters");
    static_assert(typed_detail::kind_of<T>() != VALIO_KIND_OTHER,
                  "valio::prompt: the target must be a number, a character or a text");
}
}  // namespace typed_detail

// vin(prompt, &target, spec, dflt, unit), for a target of the type the spec
// names.
template <class T>
void prompt(const char *prompt, T &target, std::type_identity_t<spec_for<T>> spec,
            double dflt, const char *unit) {
    typed_detail::check_prompt_target<T>();
    if (spec.checked())
        valio_vin(prompt, typed_detail::address_of(target), spec.text(), dflt, unit);
    else
        valio_prompt(prompt, typed_detail::address_of(target), typed_detail::kind_of<T>(),
                     sizeof(T), spec.text(), dflt, unit);
}

// valio_fvpr(out, name, &value, spec): print on a stream, with the checks of
// print; its result.
template <class T>
int print(std::FILE *out, const char *name, const T &value, std::type_identity_t<spec_for<T>> spec) {
    static_assert(typed_detail::kind_of<T>() != VALIO_KIND_OTHER,
                  "valio::print: the value must be a number, a character or a text");
    if (spec.checked()) return valio_fvpr(out, name, typed_detail::address_of(value), spec.text());
    return valio_fprint(out, name, typed_detail::address_of(value), typed_detail::kind_of<T>(),
                        typed_detail::size_of<T>(), spec.text());
}

// valio_snvpr(buf, cap, name, &value, spec): print into a buffer, with the
// checks of print; its result.
template <class T>
int print_to(char *buf, std::size_t cap, const char *name, const T &value,
             std::type_identity_t<spec_for<T>> spec) {
    static_assert(typed_detail::kind_of<T>() != VALIO_KIND_OTHER,
                  "valio::print_to: the value must be a number, a character or a text");
    if (spec.checked()) return valio_snvpr(buf, cap, name, typed_detail::address_of(value), spec.text());
    return valio_snprint(buf, cap, name, typed_detail::address_of(value), typed_detail::kind_of<T>(),
                         typed_detail::size_of<T>(), spec.text());
}

// valio_fvin(in, out, prompt, &target, spec, dflt, unit): prompt on a pair of
// streams, with the checks of prompt; its result.
template <class T>
int prompt(std::FILE *in, std::FILE *out, const char *prompt, T &target,
           std::type_identity_t<spec_for<T>> spec, double dflt, const char *unit) {
    typed_detail::check_prompt_target<T>();
    if (spec.checked()) return valio_fvin(in, out, prompt, typed_detail::address_of(target), spec.text(), dflt, unit);
    return valio_fprompt(in, out, prompt, typed_detail::address_of(target), typed_detail::kind_of<T>(),
                         sizeof(T), spec.text(), dflt, unit);
}

}  // namespace valio

#endif
