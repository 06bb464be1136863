#pragma once
// Filling "%s" and "%d" placeholders of language texts. A language file is
// written by translators, never trusted as a printf format: a placeholder
// without an argument stays in the text as written, arguments beyond the
// placeholders are ignored, and an argument of the other kind is shown as
// it is (a number for %s, a text for %d).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace px {

class TTextArg {
public:
    TTextArg(int32_t value) : isText_(false), number_(value) {}
    TTextArg(int64_t value) : isText_(false), number_(value) {}
    TTextArg(std::string_view value) : isText_(true), text_(value) {}
    TTextArg(const char* value) : isText_(true), text_(value ? value : "") {}
    TTextArg(const std::string& value) : isText_(true), text_(value) {}

    void AppendTo(std::string& out) const;

private:
    bool isText_;
    int64_t number_ = 0;
    std::string_view text_;
};

// "%%" gives one "%"; any other "%" not followed by "s" or "d" is kept.
std::string FormatText(std::string_view format, std::initializer_list<TTextArg> args);

}  // namespace px
