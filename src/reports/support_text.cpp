#include "reports/support_text.h"

#include <algorithm>
#include <cstdio>

#include "console/cp437.h"
#include "console/file_service.h"
#include "console/visible_text.h"
#include "model/case_file.h"
#include "reports/report_files.h"

namespace halvero {
namespace {

constexpr std::size_t kWidth = 80;
constexpr std::size_t kLabelWidth = 38;
constexpr std::size_t kCellWidth = 14;

std::string Right(const std::string& s, std::size_t width) {
  return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

// `text` in lines of at most kWidth columns, the later ones indented.
void Wrap(const std::string& text, const std::string& first,
          const std::string& rest, std::vector<std::string>* out) {
  std::string line = first;
  std::size_t at = 0;
  bool fresh = true;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    at = end + 1;
    if (!fresh && line.size() + 1 + word.size() > kWidth) {
      out->push_back(line);
      line = rest;
      fresh = true;
    }
    if (!fresh) line += ' ';
    line += word.substr(0, kWidth - rest.size());
    fresh = false;
  }
  out->push_back(line);
}

const char* PartyName(int party) { return party == kHis ? "HIS" : "HERS"; }

std::string Hundredths(std::int64_t v) {
  char text[40];
  std::snprintf(text, sizeof text, "%s%lld.%02lld", v < 0 ? "-" : "",
                static_cast<long long>((v < 0 ? -v : v) / 100),
                static_cast<long long>((v < 0 ? -v : v) % 100));
  return text;
}

std::string Money(Cents c) {
  std::string s = CentsText(c);
  const std::size_t point = s.find('.');
  if (point == std::string::npos) s += ".00";
  return s;
}

}  // namespace

std::string WorksheetCell(LineKind kind, const std::optional<std::int64_t>& v) {
  if (!v) return "";
  switch (kind) {
    case LineKind::kAmount:
      return Money(*v);
    case LineKind::kPercent:
      return Hundredths(*v) + " %";
    case LineKind::kRatio: {
      char text[40];
      std::snprintf(text, sizeof text, "%.6f", static_cast<double>(*v) / 1e6);
      return text;
    }
    case LineKind::kNumber:
      break;
  }
  return std::to_string(*v);
}

std::string AwardSentence(const SupportAward& a) {
  if (a.payer == kNoPayer) return "none";
  return std::string(PartyName(a.payer)) + " pays " +
         PartyName(a.payer == kHis ? kHers : kHis) + " " + Money(a.annual) +
         " a year (" + Money(a.monthly) + " a month)";
}

std::vector<std::string> SupportLines(const SupportResult& r,
                                      const std::string& case_name,
                                      const SupportDate& as_of,
                                      const ByParty<std::string>& parties) {
  std::vector<std::string> out;
  out.push_back(std::string(kSupportTitle) +
                (case_name.empty() ? "" : " - " + VisibleText(case_name)));
  const std::string names = PartiesText(parties);
  if (!names.empty()) Wrap(names, "", "  ", &out);
  Wrap(VisibleText(r.name) + " (" + r.state + ")", "", "  ", &out);
  out.push_back("As of " + as_of.Text() + "; figures in force from " +
                (r.period_from ? r.period_from->Text() : "(no start)") +
                " to " + (r.period_to ? r.period_to->Text() : "(no end)"));
  Wrap(VisibleText(r.source), "Source: ", "  ", &out);
  Wrap(VisibleText(r.path), "Pack: ", "  ", &out);
  out.push_back("");
  std::string heading =
      r.monthly_worksheet ? "Worksheet (a month)" : "Worksheet (a year)";
  heading.resize(kLabelWidth, ' ');
  out.push_back(heading + Right("HIS", kCellWidth) + Right("HERS", kCellWidth) +
                Right("TOTAL", kCellWidth));
  for (const WorksheetLine& l : r.worksheet) {
    // A figure too wide for its column takes room from the label, never
    // from another figure: each keeps a blank before it, and every figure
    // is shown whole.
    std::string cells;
    for (const std::optional<std::int64_t>& v : {l.his, l.hers, l.total}) {
      const std::string cell = WorksheetCell(l.kind, v);
      cells += Right(cell, std::max(kCellWidth, cell.size() + 1));
    }
    const std::size_t label_width =
        std::min(kLabelWidth, kWidth - std::min(kWidth, cells.size()));
    std::string label = l.line.substr(0, label_width > 0 ? label_width - 1 : 0);
    label.resize(label_width, ' ');
    std::string line = label + cells;
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out.push_back(line);
  }
  out.push_back("");
  auto award = [&](const char* title, const SupportAward& a) {
    out.push_back(std::string(title) +
                  (a.guideline ? AwardSentence(a) : "no guideline"));
    for (const std::string& note : a.notes) Wrap(note, "  - ", "    ", &out);
  };
  award("MAINTENANCE:   ", r.maintenance);
  award("CHILD SUPPORT: ", r.child_support);
  if (r.child_support.guideline && r.child_support.payer != kNoPayer) {
    out.push_back("  basic obligation " +
                  Money(r.child_support.basic_obligation) +
                  " a year; the payer's share of added costs " +
                  Money(r.child_support.add_ons) + " a year");
  }
  out.push_back("");
  for (const std::string& note : r.notes) Wrap(note, "", "  ", &out);
  Wrap(
      "This is the guideline amount only: courts may and do deviate from it "
      "on the facts of a case.",
      "", "", &out);
  return out;
}

PrintJob MakeSupportJob(const std::vector<std::string>& lines,
                        const std::string& case_path, const std::string& dir) {
  std::string bytes;
  int on_page = 0;
  for (const std::string& line : lines) {
    if (on_page == kSupportPageLines) {
      bytes += "\f\r\n";
      on_page = 0;
    }
    bytes += Utf8ToCp437(line) + "\r\n";
    ++on_page;
  }
  bytes += "\f\r\n";
  PrintJob job;
  job.bytes = std::move(bytes);
  job.title = kSupportTitle;
  const std::string stem = ReportFileStem(case_path, ReportKind::kSupport);
  if (!case_path.empty()) {
    job.case_name = stem.substr(0, stem.rfind('-'));
    job.title += " - " + job.case_name;
  }
  job.file_base = JoinPaths(AbsolutePath(dir.empty() ? "." : dir), stem);
  return job;
}

}  // namespace halvero
