// Corrects what JUCE 7.0.5's LV2 generator writes wrongly into a bundle's description, in place:
//  - a choice parameter's named values (lv2:scalePoint) are written at normalised positions (0, 0.25 … 1) while its
//    range is the plain one (0 … 4); they are moved to the plain values the parameter takes (min + v · (max - min)),
//  - the maintainer's e-mail address is written as a bare address where a URI is required; it gets "mailto:".
// Usage: orvane_lv2fix <path to dsp.ttl>. Runs after the generator on every build, and leaves a corrected file as
// it is.

#include <cmath>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace
{
std::string formatNumber (double value)
{
    // Choices land on whole numbers; anything else keeps full precision.
    if (std::abs (value - std::round (value)) < 1.0e-6)
        return std::to_string (static_cast<long long> (std::llround (value)));
    std::ostringstream out;
    out.precision (17);
    out << value;
    return out.str();
}

/** Rewrites the scale points of one parameter block (the lines from "plug:… a lv2:Parameter" to its final "."). */
void fixBlock (std::vector<std::string>& lines, size_t first, size_t last)
{
    static const std::regex minimum (R"(^\s*lv2:minimum\s+([-+0-9.eE]+))"), maximum (R"(^\s*lv2:maximum\s+([-+0-9.eE]+))"),
        value (R"(^(\s*rdf:value\s+)([-+0-9.eE]+)(\s*;.*)$)");
    double low = 0.0, high = 1.0;
    bool hasRange = false;
    std::smatch m;
    for (auto i = first; i <= last; ++i)
    {
        if (std::regex_search (lines[i], m, minimum))
            low = std::stod (m[1]);
        else if (std::regex_search (lines[i], m, maximum))
        {
            high = std::stod (m[1]);
            hasRange = true;
        }
    }
    if (! hasRange || (low == 0.0 && high == 1.0))
        return;
    // Already plain (a corrected file): some named value lies beyond 1.
    for (auto i = first; i <= last; ++i)
        if (std::regex_match (lines[i], m, value) && std::stod (m[2]) > 1.0 + 1.0e-9)
            return;
    for (auto i = first; i <= last; ++i)
        if (std::regex_match (lines[i], m, value))
            lines[i] = m[1].str() + formatNumber (low + std::stod (m[2]) * (high - low)) + m[3].str();
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: orvane_lv2fix <dsp.ttl>\n";
        return 2;
    }
    std::ifstream in (argv[1]);
    if (! in)
    {
        std::cerr << "orvane_lv2fix: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline (in, line);)
        lines.push_back (line);
    in.close();

    static const std::regex parameterStart (R"(^plug:\S+\s*$)"), mbox (R"(^(\s*foaf:mbox\s+<)([^>:]+@[^>]+)(>.*)$)");
    for (size_t i = 0; i < lines.size(); ++i)
    {
        std::smatch m;
        if (std::regex_match (lines[i], m, mbox))
            lines[i] = m[1].str() + "mailto:" + m[2].str() + m[3].str();
        if (! std::regex_match (lines[i], parameterStart) || i + 1 >= lines.size()
            || lines[i + 1].find ("a lv2:Parameter") == std::string::npos)
            continue;
        auto end = i + 1;
        while (end < lines.size() && ! (lines[end].size() >= 1 && lines[end].back() == '.'))
            ++end;
        if (end < lines.size())
            fixBlock (lines, i, end);
        i = end;
    }

    std::ofstream out (argv[1], std::ios::trunc);
    for (const auto& line : lines)
        out << line << "\n";
    return out ? 0 : 1;
}
