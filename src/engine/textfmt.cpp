/*
 * Fills a language text's placeholders in one left-to-right pass, using each argument once, in
 * order.
 */
#include "engine/textfmt.h"

namespace px {

void TTextArg::AppendTo(std::string& out) const {
    if (isText_)
        out.append(text_);
    else
        out.append(std::to_string(number_));
}

std::string FormatText(std::string_view format, std::initializer_list<TTextArg> args) {
    std::string out;
    out.reserve(format.size() + 16);
    auto next = args.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // A '%' as the last character has no kind letter after it and is copied, so "%d%" with 5
        // gives "5%".
        if (c != '%' || i + 1 >= format.size()) {
            out.push_back(c);
            continue;
        }
        const char kind = format[i + 1];
        if (kind == '%') {
            out.push_back('%');
            // Steps past the second '%' so it cannot start another placeholder.
            ++i;
        } else if ((kind == 's' || kind == 'd') && next != args.end()) {
            next->AppendTo(out);
            ++next;
            ++i;
        } else {
            // No argument left, or not a placeholder we fill: keep it as written.
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace px
