// Every example the documents show, run and compared byte for byte, read
// from the documents themselves so that the two cannot drift apart:
// - docs/valio.md: its example tables, found by their header rows wherever
//   they stand, and its sentences "VALUE under `"SPEC"` prints `TEXT`";
// - README.md: the dialogue it shows, and its "`"TEXT"` under `"FORMAT"`
//   stores N" sentences;
// - vantrel.1: the commands of its EXAMPLES, run by the shell.
// A table in docs/valio.md whose header is neither a kind of example read
// here nor a known reference table fails the test, so that a new kind of
// example is checked or classified, never silently skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engines/scan.h"
#include "process_run.h"
#include "stdio_capture.h"
#include "valio/valio.h"
#include "valio/valio.hpp"

namespace {

std::string source_file(const std::string &name) {
    std::ifstream in(std::string(TESTS_DIR) + "/../" + name);
    EXPECT_TRUE(in.good()) << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> lines_of(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// --- Markdown -------------------------------------------------------------

std::string trimmed(const std::string &s) {
    std::size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// The cells of a table row; a "|" inside a code span belongs to the cell.
std::vector<std::string> cells_of(const std::string &row) {
    std::vector<std::string> cells;
    std::string cell;
    bool in_code = false;
    for (std::size_t i = 1; i < row.size(); ++i) {
        char c = row[i];
        if (c == '`') in_code = !in_code;
        if (c == '|' && !in_code) {
            cells.push_back(trimmed(cell));
            cell.clear();
        } else {
            cell += c;
        }
    }
    return cells;
}

struct Table {
    std::vector<std::string> header;
    struct Row {
        std::vector<std::string> cells;
        int line;  // in the document, from 1
    };
    std::vector<Row> rows;
};

std::vector<Table> tables_of(const std::string &text) {
    std::vector<Table> tables;
    std::vector<std::string> lines = lines_of(text);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].rfind("|", 0) != 0 || lines[i + 1].rfind("|---", 0) != 0) continue;
        Table t;
        t.header = cells_of(lines[i]);
        for (i += 2; i < lines.size() && lines[i].rfind("|", 0) == 0; ++i)
            t.rows.push_back({cells_of(lines[i]), static_cast<int>(i + 1)});
        tables.push_back(t);
    }
    return tables;
}

// The contents of the code spans of a cell, in order.
std::vector<std::string> spans_of(const std::string &cell) {
    std::vector<std::string> spans;
    static const std::regex span("`([^`]*)`");
    for (std::sregex_iterator m(cell.begin(), cell.end(), span), end; m != end; ++m)
        spans.push_back((*m)[1]);
    return spans;
}

// A C string or character literal's value ("lf\n" is l, f and a line feed).
std::string c_literal(const std::string &literal) {
    std::string inner = literal.size() >= 2 ? literal.substr(1, literal.size() - 2) : literal;
    std::string out;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        if (inner[i] != '\\' || i + 1 == inner.size()) {
            out += inner[i];
            continue;
        }
        char e = inner[++i];
        out += e == 'n' ? '\n' : e == 't' ? '\t' : e == '0' ? '\0' : e;
    }
    return out;
}

// A number as the documents write one: 2.0, -4.5e-7, 100/3, 'A'.
double number_of(std::string text) {
    text = trimmed(text);
    if (text.size() >= 2 && text.front() == '`') text = text.substr(1, text.size() - 2);
    if (text.size() == 3 && text.front() == '\'') return static_cast<unsigned char>(text[1]);
    std::size_t slash = text.find('/');
    if (slash != std::string::npos)
        return std::strtod(text.substr(0, slash).c_str(), nullptr) /
               std::strtod(text.substr(slash + 1).c_str(), nullptr);
    char *end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    EXPECT_NE(end, text.c_str()) << "not a number: " << text;
    return v;
}

int code_named(const std::string &name) {
    static const char *const names[] = {"VT_CHAR", "VT_STRING", "VT_SHORT", "VT_USHORT", "VT_INT",
                                        "VT_UINT", "VT_LONG", "VT_ULONG", "VT_FLOAT", "VT_DOUBLE"};
    for (int c = 0; c <= VT_DOUBLE; ++c)
        if (name == std::string("`") + names[c] + "`") return c;
    return -1;
}

// A value of type `code` at a stable address: the number cut to the type's
// width, or for VT_STRING the text (with room for vin's 40 bytes).
struct Value {
    alignas(8) unsigned char bytes[64] = {};
    template <class T>
    void set(T v) { std::memcpy(bytes, &v, sizeof v); }
    template <class T>
    T get() const {
        T v;
        std::memcpy(&v, bytes, sizeof v);
        return v;
    }
};

Value value_of(int code, const std::string &text) {
    Value v;
    if (code == VT_STRING) {
        std::vector<std::string> spans = spans_of(text);
        std::string s = c_literal(spans.empty() ? text : spans[0]);
        std::memcpy(v.bytes, s.c_str(), s.size() + 1);
        return v;
    }
    double x = number_of(text);
    switch (code) {
    case VT_CHAR: v.set(static_cast<int8_t>(x)); break;
    case VT_SHORT: case VT_INT: v.set(static_cast<int16_t>(x)); break;
    case VT_USHORT: case VT_UINT: v.set(static_cast<uint16_t>(x)); break;
    case VT_LONG: v.set(static_cast<int32_t>(x)); break;
    case VT_ULONG: v.set(static_cast<uint32_t>(x)); break;
    case VT_FLOAT: v.set(static_cast<float>(x)); break;
    default: v.set(x); break;
    }
    return v;
}

// The value at the front of `v` as a double, read as type `code`.
double stored_number(int code, const Value &v) {
    switch (code) {
    case VT_CHAR: return v.get<int8_t>();
    case VT_SHORT: case VT_INT: return v.get<int16_t>();
    case VT_USHORT: case VT_UINT: return v.get<uint16_t>();
    case VT_LONG: return v.get<int32_t>();
    case VT_ULONG: return v.get<uint32_t>();
    case VT_FLOAT: return v.get<float>();
    default: return v.get<double>();
    }
}

int quiet_cf(const std::string &spec) {
    int code = 0;
    testio::capture_stdout([&] { code = cf(spec.c_str()); });
    return code;
}

std::string where(const Table::Row &r) { return "docs/valio.md:" + std::to_string(r.line); }

// --- The example tables of docs/valio.md ----------------------------------

// "`TEXT`", "`TEXT` and a line feed", "`TEXT` (N characters)" or "the lines
// `A` and `B`": the bytes printed.
std::string printed_text(const std::string &cell, const std::string &why) {
    std::vector<std::string> spans = spans_of(cell);
    if (spans.empty()) {
        ADD_FAILURE() << why << ": no printed text in \"" << cell << "\"";
        return "";
    }
    if (cell.rfind("the lines", 0) == 0) {
        std::string lines;
        for (const std::string &s : spans) lines += s + "\n";
        return lines;
    }
    std::string text = spans[0];
    if (cell.find("and a line feed") != std::string::npos) text += "\n";
    std::smatch m;
    if (std::regex_search(cell, m, std::regex(R"(\((\d+) characters\))"))) {
        EXPECT_EQ(text.size(), std::stoul(m[1])) << why << ": the count of characters";
    }
    return text;
}

// | type | spec | value | prints |
void check_vpr_examples(const Table &t) {
    for (const Table::Row &r : t.rows) {
        const std::string why = where(r);
        std::vector<std::string> spec_spans = spans_of(r.cells[1]);
        ASSERT_FALSE(spec_spans.empty()) << why;
        const std::string spec = c_literal(spec_spans[0]);
        const std::string name = spec_spans.size() > 1 ? c_literal(spec_spans[1]) : "";
        int code = code_named(r.cells[0]);
        if (code < 0) code = VT_DOUBLE;  // "any": a value the spec refuses anyway
        Value v = value_of(code, r.cells[2] == "any" ? "0" : r.cells[2]);
        std::string out = testio::capture_stdout([&] { vpr(name.c_str(), v.bytes, spec.c_str()); });
        EXPECT_EQ(out, printed_text(r.cells[3], why)) << why;
    }
}

// | spec | code |
void check_cf_examples(const Table &t) {
    for (const Table::Row &r : t.rows) {
        const int code = std::stoi(r.cells[1]);
        const std::string line = r.cells[1].find("`cf ERROR`") != std::string::npos ? "cf ERROR\n" : "";
        for (const std::string &span : spans_of(r.cells[0])) {
            int got = 0;
            const std::string spec = c_literal(span);
            std::string out = testio::capture_stdout([&] { got = cf(spec.c_str()); });
            EXPECT_EQ(got, code) << where(r) << " " << span;
            EXPECT_EQ(out, line) << where(r) << " " << span;
        }
    }
}

// | letters present (no `c`, no `s`) | code |: every spec the letters of a
// row make, each letter once ("`d`/`i`" either of them, "a floating letter"
// any of the six; those "with or without" in or out).
void check_cf_letter_rules(const Table &t) {
    static const std::regex group(R"((a floating letter)|`(\w)`((?:/`\w`)*))");
    for (const Table::Row &r : t.rows) {
        const std::string &cell = r.cells[0];
        std::size_t optional_from = cell.find("with or without");
        std::vector<std::string> required, optional;
        for (std::sregex_iterator m(cell.begin(), cell.end(), group), end; m != end; ++m) {
            std::string letters = (*m)[1].matched ? "eEfFgG" : std::string((*m)[2]);
            for (char c : std::string((*m)[3]))
                if (c != '/' && c != '`') letters += c;
            bool is_optional = optional_from != std::string::npos &&
                               static_cast<std::size_t>(m->position()) > optional_from;
            (is_optional ? optional : required).push_back(letters);
        }
        std::vector<std::string> specs{""};
        auto extend = [&](const std::string &letters, bool may_be_absent) {
            std::vector<std::string> next;
            for (const std::string &s : specs) {
                if (may_be_absent) next.push_back(s);
                for (char c : letters) next.push_back(s + c);
            }
            specs = next;
        };
        for (const std::string &g : required) extend(g, false);
        for (const std::string &g : optional) extend(g, true);
        const int code = std::stoi(r.cells[1]);
        for (const std::string &spec : specs)
            EXPECT_EQ(quiet_cf(spec), code) << where(r) << " spec \"" << spec << "\"";
    }
}

// | value (`double`) | spec | `prec` |
void check_prec_examples(const Table &t) {
    for (const Table::Row &r : t.rows) {
        const double x = number_of(r.cells[0]);
        for (const std::string &span : spans_of(r.cells[1])) {
            const std::string spec = c_literal(span);
            EXPECT_EQ(prec(&x, spec.c_str()), std::stoi(r.cells[2])) << where(r) << " " << span;
        }
    }
}

// | call | screen |: the call as C source, answered with Enter.
void check_vin_screens(const Table &t) {
    static const std::regex call(
        R"re(vin\("((?:[^"\\]|\\.)*)", *(&?\w+), *("(?:[^"\\]|\\.)*"), *([^,]+), *("(?:[^"\\]|\\.)*")\))re");
    for (const Table::Row &r : t.rows) {
        const std::string why = where(r);
        std::smatch m;
        ASSERT_TRUE(std::regex_search(r.cells[0], m, call)) << why << ": not a vin call";
        const std::string prompt = c_literal("\"" + std::string(m[1]) + "\"");
        const std::string spec = c_literal(m[3]);
        const std::string unit = c_literal(m[5]);
        const double dflt = number_of(m[4]);
        const int code = quiet_cf(spec);
        std::smatch current;
        Value target;
        if (std::regex_search(r.cells[0], current, std::regex(R"(with text `("[^`]*")`)")))
            target = value_of(VT_STRING, current[1]);
        testio::StdinFeed enter("\n");
        std::string out = testio::capture_stdout(
            [&] { vin(prompt.c_str(), target.bytes, spec.c_str(), dflt, unit.c_str()); });
        std::vector<std::string> spans = spans_of(r.cells[1]);
        ASSERT_FALSE(spans.empty()) << why;
        std::string expected = spans[0];
        // "`A`, then the line `B`": A ends its line, B is a line of its own.
        if (r.cells[1].find("then the line") != std::string::npos && spans.size() > 1)
            expected += "\n" + spans[1] + "\n";
        EXPECT_EQ(out, expected) << why << " (code " << code << ")";
    }
}

// | spec, answer | stored |: each answer (or "empty") on its own; a default
// the row does not give is one no answer here yields.
void check_vin_stores(const Table &t) {
    for (const Table::Row &r : t.rows) {
        const std::string why = where(r);
        std::vector<std::string> spans = spans_of(r.cells[0]);
        ASSERT_FALSE(spans.empty()) << why;
        const std::string spec = c_literal(spans[0]);
        std::vector<std::string> answers(spans.begin() + 1, spans.end());
        if (r.cells[0].find(", empty") != std::string::npos) answers.push_back("");
        std::smatch m;
        const double dflt = std::regex_search(r.cells[0], m, std::regex(R"(default (\S+))"))
                                ? number_of(m[1])
                                : 77.0;
        const int code = quiet_cf(spec);
        const std::string &stored = r.cells[1];
        const double expected = stored.rfind("a blank", 0) == 0 ? ' ' : number_of(stored.substr(0, stored.find(' ')));
        for (const std::string &answer : answers) {
            Value target;
            testio::StdinFeed feed(answer + "\n");
            testio::capture_stdout([&] { vin("N", target.bytes, spec.c_str(), dflt, ""); });
            EXPECT_EQ(stored_number(code, target), expected) << why << " answer \"" << answer << "\"";
        }
    }
}

// | spec (examples) | code | value type |: each spec names one of the codes.
void check_code_examples(const Table &t) {
    for (const Table::Row &r : t.rows) {
        std::vector<int> codes;
        for (const std::string &name : spans_of(r.cells[1])) codes.push_back(code_named("`" + name + "`"));
        for (const std::string &span : spans_of(r.cells[0])) {
            const int code = quiet_cf(c_literal(span));
            EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end())
                << where(r) << " " << span << " gives " << code;
        }
    }
}

// Tables that describe rather than show: their headers, so that any other
// table stands out.
const std::vector<std::vector<std::string>> reference_tables = {
    {"code", "name", "value at the address", "C type"},
    {"line", "printed by", "when"},
    {"what", "limit", "beyond it"},
    {"", "C (C11)", "C++ (C++20)"},
    {"version", "names"},
};

TEST(DocumentedExamples, ValioReferenceTables) {
    struct Kind {
        std::vector<std::string> header;
        void (*check)(const Table &);
    } kinds[] = {
        {{"type", "spec", "value", "prints"}, check_vpr_examples},
        {{"spec", "code"}, check_cf_examples},
        {{"letters present (no `c`, no `s`)", "code"}, check_cf_letter_rules},
        {{"value (`double`)", "spec", "`prec`"}, check_prec_examples},
        {{"call", "screen"}, check_vin_screens},
        {{"spec, answer", "stored"}, check_vin_stores},
        {{"spec (examples)", "code", "value type"}, check_code_examples},
    };
    int checked = 0;
    for (const Table &t : tables_of(source_file("docs/valio.md"))) {
        bool known = false;
        for (const Kind &k : kinds) {
            if (t.header != k.header) continue;
            k.check(t);
            known = true;
            ++checked;
        }
        for (const auto &h : reference_tables) known = known || t.header == h;
        std::string header;
        for (const std::string &h : t.header) header += "| " + h + " ";
        EXPECT_TRUE(known) << "docs/valio.md: a table this test does not know: " << header << "|";
    }
    EXPECT_GT(checked, 0) << "no example table found in docs/valio.md";
}

// "VALUE under `"SPEC"` prints `TEXT`", the value of the type the spec names.
TEST(DocumentedExamples, ValioSentences) {
    const std::string doc = source_file("docs/valio.md");
    // The value may stand in a code span: "(`1e-320` under ...".
    static const std::regex sentence(R"re(([-\w.+]+)`? +under +`("[^"`]*")` +prints +`([^`]*)`)re");
    int checked = 0;
    for (std::sregex_iterator m(doc.begin(), doc.end(), sentence), end; m != end; ++m) {
        const std::string spec = c_literal((*m)[2]);
        Value v = value_of(quiet_cf(spec), (*m)[1]);
        std::string out = testio::capture_stdout([&] { vpr("", v.bytes, spec.c_str()); });
        EXPECT_EQ(out, std::string((*m)[3])) << (*m)[0];
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// The typed calls of the code blocks: a declaration "TYPE NAME = VALUE;" and
// calls "VALIO_PRINT(...)" or "valio::print(...)" whose comment says what
// they print.  A call with a literal spec is checked while compiling, so the
// C++ form runs here with the spec through a pointer: the same bytes by the
// header's word.  Calls that "do not compile" are the compile-fail tests'.
template <class T>
std::string typed_print(bool macro, const std::string &name, T value, const std::string &spec) {
    return testio::capture_stdout([&] {
        if (macro) {
            VALIO_PRINT(name.c_str(), &value, spec.c_str());
        } else {
            const char *runtime_spec = spec.c_str();
            valio::print(name.c_str(), value, runtime_spec);
        }
    });
}

std::string typed_print(bool macro, const std::string &type, const std::string &name,
                        double value, const std::string &spec) {
    if (type == "int16_t") return typed_print(macro, name, static_cast<std::int16_t>(value), spec);
    if (type == "uint16_t") return typed_print(macro, name, static_cast<std::uint16_t>(value), spec);
    if (type == "int32_t") return typed_print(macro, name, static_cast<std::int32_t>(value), spec);
    if (type == "uint32_t") return typed_print(macro, name, static_cast<std::uint32_t>(value), spec);
    if (type == "float") return typed_print(macro, name, static_cast<float>(value), spec);
    if (type == "double") return typed_print(macro, name, value, spec);
    ADD_FAILURE() << "a declaration of a type this test does not know: " << type;
    return "";
}

TEST(DocumentedExamples, ValioTypedCalls) {
    static const std::regex declaration(R"re((?:std::)?(u?int(?:16|32)_t|float|double) +(\w+) *= *([^;]+);)re");
    static const std::regex call(
        R"re((VALIO_PRINT|valio::print)\(("(?:[^"\\]|\\.)*"), *&?(\w+), *("(?:[^"\\]|\\.)*")\); *(?:/\*|//) *prints (.*?) *(?:\*/)?$)re");
    struct Variable {
        std::string type;
        double value;
    };
    std::vector<std::pair<std::string, Variable>> variables;
    int checked = 0, line_number = 0;
    for (const std::string &line : lines_of(source_file("docs/valio.md"))) {
        ++line_number;
        std::smatch m;
        if (std::regex_search(line, m, declaration)) variables.push_back({m[2], {m[1], number_of(m[3])}});
        if (!std::regex_search(line, m, call)) continue;
        auto v = std::find_if(variables.rbegin(), variables.rend(), [&](const auto &p) { return p.first == m[3]; });
        ASSERT_NE(v, variables.rend()) << "docs/valio.md:" << line_number << ": no declaration of " << m[3];
        // "the line "X"", or ""X"" and perhaps "and a line feed".
        const std::string said = m[5];
        std::smatch text;
        ASSERT_TRUE(std::regex_search(said, text, std::regex(R"re("((?:[^"\\]|\\.)*)")re"))) << said;
        std::string expected = text[1];
        if (said.rfind("the line", 0) == 0 || said.find("and a line feed") != std::string::npos) expected += "\n";
        const bool macro = m[1] == "VALIO_PRINT";
        EXPECT_EQ(typed_print(macro, v->second.type, c_literal(m[2]), v->second.value, c_literal(m[4])), expected)
            << "docs/valio.md:" << line_number << ": " << line;
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// --- examples/ ---------------------------------------------------------------

// Each example shows in its opening comment the command that feeds it
// answers; those answers are among the inputs its test runs it on, against
// the output expected of them.
TEST(DocumentedExamples, ExampleInputsAreTested) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(TESTS_DIR) / "..";
    std::vector<std::string> tested;
    for (const auto &entry : fs::recursive_directory_iterator(root / "tests" / "examples"))
        if (entry.path().extension() == ".in") tested.push_back(source_file(fs::relative(entry.path(), root).string()));
    static const std::regex command(R"re(printf '([^']*)' \| \./a\.out)re");
    int checked = 0;
    for (const auto &entry : fs::directory_iterator(root / "examples")) {
        const std::string name = "examples/" + entry.path().filename().string();
        const std::string text = source_file(name);
        std::smatch m;
        if (!std::regex_search(text, m, command)) continue;
        const std::string input = c_literal("'" + std::string(m[1]) + "'");
        EXPECT_TRUE(std::find(tested.begin(), tested.end(), input) != tested.end())
            << name << ": the answers of its command are not among tests/examples/**/*.in";
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// --- README.md --------------------------------------------------------------

// The dialogue as a terminal shows it after Enter at both prompts: the
// terminal's echo of each Enter ends its prompt line.  "..." ends the part
// shown.
TEST(DocumentedExamples, ReadmeDialogue) {
#if defined(VANTREL_CROSS_TARGET)
    GTEST_SKIP() << "the program of a cross build runs in the host process tests";
#endif
    const std::vector<std::string> lines = lines_of(source_file("README.md"));
    std::string shown;
    bool found = false;
    for (std::size_t i = 0; i + 1 < lines.size() && !found; ++i) {
        if (lines[i] != "```" || lines[i + 1] != "VANTREL MANEUVER") continue;
        found = true;
        for (std::size_t k = i + 1; k < lines.size() && lines[k] != "```" && lines[k] != "..."; ++k)
            shown += lines[k] + "\n";
    }
    ASSERT_TRUE(found) << "README.md shows no dialogue";
    std::string screen = testio::run_program(VANTREL_PATH, "\n\n").out;
    for (std::size_t at = 0; (at = screen.find("] ? ", at)) != std::string::npos; at += 5)
        screen.insert(at + 4, "\n");
    EXPECT_EQ(screen.substr(0, shown.size()), shown);
}

// "`"TEXT"` under `"FORMAT"` stores N": the scan of TEXT into a 16-bit int.
TEST(DocumentedExamples, ReadmeScanSentences) {
    const std::string readme = source_file("README.md");
    static const std::regex sentence(R"re(`("[^"`]*")` +under +`("%h?d")` +stores +(-?\d+))re");
    int checked = 0;
    for (std::sregex_iterator m(readme.begin(), readme.end(), sentence), end; m != end; ++m) {
        int16_t v = 0;
        EXPECT_EQ(engines::scan(c_literal((*m)[1]).c_str(), c_literal((*m)[2]).c_str(), &v), 1) << (*m)[0];
        EXPECT_EQ(v, std::stoi((*m)[3])) << (*m)[0];
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// --- vantrel.1 -------------------------------------------------------------

// roff escapes of the example text: \e a backslash, "\ " a blank, fonts none.
std::string unescaped_roff(const std::string &line) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\\' || i + 1 == line.size()) {
            out += line[i];
            continue;
        }
        char e = line[++i];
        if (e == 'e') out += '\\';
        else if (e == ' ') out += ' ';
        else if (e == '-') out += '-';
        else if (e == 'f' && i + 1 < line.size()) ++i;  // \fI \fB \fP \fR
        else out += e;
    }
    return out;
}

// Each "$ COMMAND" of an example block, run by the shell with vantrel on the
// PATH, prints the lines that follow it.  Standard error shows in the same
// place as on a terminal, and its CR LF line ends as plain ones.
TEST(DocumentedExamples, ManPageCommands) {
#if defined(VANTREL_CROSS_TARGET)
    GTEST_SKIP() << "the program of a cross build runs in the host process tests";
#endif
    const std::vector<std::string> lines = lines_of(source_file("vantrel.1"));
    std::string dir = VANTREL_PATH;
    dir.erase(dir.rfind('/'));
    int checked = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != ".EX") continue;
        std::size_t k = i + 1;
        while (k < lines.size() && lines[k] != ".EE") {
            if (lines[k].rfind("$ ", 0) != 0) {
                ++k;
                continue;
            }
            const std::string command = unescaped_roff(lines[k].substr(2));
            std::string expected;
            for (++k; k < lines.size() && lines[k] != ".EE" && lines[k].rfind("$ ", 0) != 0; ++k)
                expected += unescaped_roff(lines[k]) + "\n";
            testio::Run how;
            how.args = {"-c", "PATH=\"$0:$PATH\"; exec 2>&1; " + command, dir};
            std::string out = testio::run_program("/bin/sh", "", how).out;
            for (std::size_t at; (at = out.find("\r\n")) != std::string::npos;) out.erase(at, 1);
            EXPECT_EQ(out, expected) << "vantrel.1: " << command;
            ++checked;
        }
        i = k;
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
