#pragma once
// A generated estimate of any size whose stated totals are right: worked out
// here in whole numbers of the smallest unit, apart from the code under test,
// so a test or benchmark can break them on purpose and know the answer.
//
// 20 chapters x 10 paragraphs x 5 groups; the lines are spread evenly over
// the groups. Line i (from 0) has code "R<i>" and description "Regel <i>".

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ramiqo::testing {

// Money and hours as whole units of 10^-7.
using Units = __int128;
inline constexpr int kUnitDecimals = 7;

struct GeneratedLine {
    std::string code, description;
    int quantityTenths = 0;   // HOEVEELHEID in tenths
    int factorHundredths = 105;
    int normHundredths = 35;   // UUR_NORM
    int rateHundredths = 4825;  // UUR_TARIEF
    int materialHundredths = 1234;
    int equipmentHundredths = 125;
    int otherHundredths = 50;

    // UREN, LOONKOSTEN, MATERIAALKOSTEN, MATERIEELKOSTEN, ONDERAANNEMING, OVERIGE_KOSTEN.
    std::array<Units, 6> Costs() const {
        const Units q = Units(quantityTenths) * factorHundredths;  // 10^-3
        const Units hours = q * normHundredths;                    // 10^-5
        return {hours * 100, hours * rateHundredths, q * materialHundredths * 100, q * equipmentHundredths * 100, 0,
                q * otherHundredths * 100};
    }
};

inline std::string UnitsText(Units value, int decimals = kUnitDecimals) {
    const bool negative = value < 0;
    if (negative) value = -value;
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    } while (value != 0);
    if (digits.size() <= static_cast<size_t>(decimals)) digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
    return (negative ? "-" : "") + digits.substr(0, digits.size() - static_cast<size_t>(decimals)) + "." +
           digits.substr(digits.size() - static_cast<size_t>(decimals));
}

inline std::string HundredthsText(int value) { return UnitsText(value, 2); }

struct GeneratorOptions {
    int lines = 20000;
    // Changes line i before it is written; returning false leaves it out.
    std::function<bool(int index, GeneratedLine& line)> editLine;
    // Changes the lines of a group (code "a.b.c") after they are made: add, remove, edit.
    std::function<void(const std::string& groupCode, std::vector<GeneratedLine>& lines)> editGroup;
    // Changes the stated totals of the bundling with this code ("" for BEGROTING).
    std::function<void(const std::string& code, std::array<Units, 6>& stated)> tamper;
};

inline GeneratedLine DefaultLine(int i) {
    GeneratedLine line;
    line.code = "R" + std::to_string(i);
    line.description = "Regel " + std::to_string(i);
    line.quantityTenths = (i % 200) * 10 + 5;
    line.materialHundredths = 1234 + i % 7;
    return line;
}

inline std::string GenerateEstimate(const GeneratorOptions& options) {
    struct Group {
        std::string code;
        std::vector<GeneratedLine> lines;
        std::array<Units, 6> sum{};
        std::vector<Group> children;
    };
    const auto add = [](std::array<Units, 6>& to, const std::array<Units, 6>& from) {
        for (size_t k = 0; k < 6; ++k) to[k] += from[k];
    };
    Group project;
    const int groups = 20 * 10 * 5;
    int next = 0, group = 0;
    for (int a = 1; a <= 20; ++a) {
        Group chapter{std::to_string(a), {}, {}, {}};
        for (int b = 1; b <= 10; ++b) {
            Group paragraph{chapter.code + "." + std::to_string(b), {}, {}, {}};
            for (int c = 1; c <= 5; ++c, ++group) {
                Group leaf{paragraph.code + "." + std::to_string(c), {}, {}, {}};
                const int until = static_cast<int>(static_cast<long long>(options.lines) * (group + 1) / groups);
                for (; next < until; ++next) {
                    GeneratedLine line = DefaultLine(next);
                    if (options.editLine && !options.editLine(next, line)) continue;
                    leaf.lines.push_back(std::move(line));
                }
                if (options.editGroup) options.editGroup(leaf.code, leaf.lines);
                for (const GeneratedLine& line : leaf.lines) add(leaf.sum, line.Costs());
                add(paragraph.sum, leaf.sum);
                paragraph.children.push_back(std::move(leaf));
            }
            add(chapter.sum, paragraph.sum);
            chapter.children.push_back(std::move(paragraph));
        }
        add(project.sum, chapter.sum);
        project.children.push_back(std::move(chapter));
    }

    std::string out;
    out.reserve(static_cast<size_t>(options.lines) * 330 + 200000);
    const auto totals = [&options](const std::string& code, std::array<Units, 6> stated) {
        if (options.tamper) options.tamper(code, stated);
        static const char* const names[] = {"UREN", "LOONKOSTEN", "MATERIAALKOSTEN", "MATERIEELKOSTEN", "ONDERAANNEMING",
                                            "OVERIGE_KOSTEN"};
        std::string text;
        for (size_t k = 0; k < 6; ++k) text += std::string(" ") + names[k] + "=\"" + UnitsText(stated[k]) + "\"";
        return text;
    };
    std::function<void(const Group&, int)> write = [&](const Group& g, int level) {
        out += "<BUNDELING CODE=\"" + g.code + "\" OMSCHRIJVING=\"Bundeling " + g.code + "\"" + totals(g.code, g.sum) + ">\n";
        for (const Group& child : g.children) write(child, level + 1);
        for (const GeneratedLine& l : g.lines) {
            out += "<BEGROTINGSREGEL CODE=\"" + l.code + "\" OMSCHRIJVING=\"" + l.description +
                   "\" HOEVEELHEID_EENHEID=\"m2\" HOEVEELHEID=\"" + UnitsText(l.quantityTenths, 1) +
                   "\" HOEVEELHEID_FACTOR=\"" + HundredthsText(l.factorHundredths) + "\" UUR_NORM=\"" +
                   HundredthsText(l.normHundredths) + "\" UUR_TARIEF=\"" + HundredthsText(l.rateHundredths) +
                   "\" MATERIAALPRIJS=\"" + HundredthsText(l.materialHundredths) + "\" MATERIEELPRIJS=\"" +
                   HundredthsText(l.equipmentHundredths) + "\" OVERIGE_KOSTEN=\"" + HundredthsText(l.otherHundredths) +
                   "\"/>\n";
        }
        out += "</BUNDELING>\n";
    };
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CUF>\n<PROJECTGEGEVENS PROJECTNAAM=\"Gegenereerd\"/>\n<BEGROTING" +
           totals("", project.sum) + ">\n";
    for (const Group& chapter : project.children) write(chapter, 1);
    Units contract = 0;
    for (size_t k = 1; k < 6; ++k) contract += project.sum[k];
    out += "</BEGROTING>\n<STAARTGEGEVENS AANNEEMSOM=\"" + UnitsText(contract) + "\"/>\n</CUF>\n";
    return out;
}

}  // namespace ramiqo::testing
