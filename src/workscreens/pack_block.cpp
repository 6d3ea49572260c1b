#include "workscreens/pack_block.h"

#include "model/money.h"

namespace halvero {
namespace {

constexpr std::string_view kLimitFormat = "###,###";  // whole dollars
constexpr std::string_view kStandardFormat = "##,###.##";
constexpr std::string_view kRateFormat = "##.##";

std::string RightAligned(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

}  // namespace

const char kPackRateLabel[] = " Rate(%) per tier ";

std::span<const EstimatePart> EstimateParts() {
  static constexpr EstimatePart kParts[] = {
      {"   incl. earned income credit ",
       [](const PartyEstimate& e) { return e.pack ? e.pack->eitc : 0; }},
      {"   incl. child care credit    ",
       [](const PartyEstimate& e) { return e.pack ? e.pack->care_credit : 0; }},
      {"   incl. self-employment tax  ",
       [](const PartyEstimate& e) { return e.pack ? e.pack->se.tax : 0; }},
      {"   QBI deduction (not a tax)  ",
       [](const PartyEstimate& e) {
         return e.pack ? e.pack->qbi_deduction : 0;
       }},
      {"   incl. state tax by its law ",
       [](const PartyEstimate& e) { return e.state ? e.state->tax : 0; }},
  };
  return kParts;
}

std::string StateLawHeading(const StatePack& his, const StatePack& hers) {
  if (his.state == hers.state) {
    return "STATE " + his.state + " " + std::to_string(his.year) + " law";
  }
  return "STATE " + his.state + "+" + hers.state + " " +
         std::to_string(his.year);
}

std::string StateLawTitles(const StatePack& p) {
  return p.state + "  rates (%)   Standard";
}

std::string StateLawValues(const StatePack& p, int status) {
  const std::vector<StateBracket>& brackets = p.brackets[status - 1];
  const auto percent = [](RatePpm r) {
    return FormatUsing(kRateFormat, static_cast<double>(r) / 10000);
  };
  const std::string rates = brackets.empty()
                                ? ""
                                : percent(brackets.front().rate) + "-" +
                                      percent(brackets.back().rate);
  return RightAligned(rates, 13) +
         RightAligned(FormatUsing(kStandardFormat,
                                  DollarsOf(p.standard_deduction(status))),
                      11);
}

std::string StateLawDependant(const StatePack& p) {
  std::string text;
  if (p.dependant_exemption != 0) {
    text = "exemption " +
           FormatUsing(kStandardFormat, DollarsOf(p.dependant_exemption));
  }
  if (p.dependant_credit != 0) {
    if (!text.empty()) text += ", ";
    text +=
        "credit " + FormatUsing(kStandardFormat, DollarsOf(p.dependant_credit));
  }
  // FormatUsing pads on the left; one blank between words is enough.
  std::string squeezed;
  for (char ch : text) {
    if (ch == ' ' && !squeezed.empty() && squeezed.back() == ' ') continue;
    squeezed += ch;
  }
  return squeezed.empty() ? "nothing" : squeezed;
}

std::string PackHeadingName(const TaxPack& pack) {
  return "FEDERAL " + std::to_string(pack.year) + " law";
}

std::string PackTierHeadings() {
  std::string text;
  for (int k = 1; k < kPackFields; ++k) {
    text += RightAligned("Tier " + std::to_string(k), kPackFieldWidth);
  }
  return text;
}

std::string PackField(const TaxPack& pack, int status, int k) {
  const std::size_t width = k == kPackFields
                                ? kPackLastColumn - PackFieldFirstColumn(k) + 1
                                : kPackFieldWidth;
  if (status == 0) {
    const double percent = static_cast<double>(pack.rates[k - 1]) / 10000;
    return RightAligned(FormatUsing(kRateFormat, percent), width);
  }
  if (k == kPackFields) {
    return RightAligned(FormatUsing(kStandardFormat,
                                    DollarsOf(pack.standard_deduction(status))),
                        width);
  }
  return RightAligned(
      FormatUsing(kLimitFormat, DollarsOf(pack.limits[k - 1](status))), width);
}

std::string PackRowValues(const TaxPack& pack, int status) {
  std::string text;
  for (int k = 1; k <= kPackFields; ++k) text += PackField(pack, status, k);
  return text;
}

}  // namespace halvero
