/*
 * Expands one line in a single pass; inserted entries are not scanned again, so a "%1" inside one
 * stays.
 */
#include "diag/sections.h"

std::string section_substitute(std::string_view line, Substitutions subs) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c != '%') {
            out += c;
            continue;
        }
        if (i + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[i + 1]))) {
            std::size_t j = i + 1;
            std::size_t index = 0;
            bool huge = false;
            while (j < line.size() && std::isdigit(static_cast<unsigned char>(line[j]))) {
                // Growth stops at 100000, so a long digit run cannot overflow the index.
                if (index < 100000) index = index * 10 + static_cast<std::size_t>(line[j] - '0');
                else huge = true;
                ++j;
            }
            if (!huge && index < subs.size()) out += subs[index];
            i = j - 1;
        } else {
            out += c;
            // Taking the next character here keeps "%%1" whole: the second "%" opens no
            // placeholder.
            if (i + 1 < line.size()) out += line[++i];
        }
    }
    return out;
}
