// SPDX-License-Identifier: GPL-3.0-or-later
#include "sourceproblem.h"

#include <iterator>

namespace {

// The name of each kind beside it, so that the compiler finds a kind without a name or out of step.
struct KindName
{
    SourceProblem::Kind kind;
    const char *name;
};

// kindName() indexes this table by kind, so entry N must hold kind N. The two static_asserts below
// reject the build if a kind is added without a name or the entries fall out of order.
constexpr KindName kindNames[] = {
    {SourceProblem::Encoding, "bytes that are not UTF-8"},
    {SourceProblem::LongLine, "lines without an end"},
    {SourceProblem::ControlCharacter, "control characters"},
    {SourceProblem::LineBreak, "line breaks inside a field"},
    {SourceProblem::NoTab, "lines without the field separator"},
    {SourceProblem::FieldCount, "lines with the wrong number of fields"},
    {SourceProblem::EmptyField, "empty fields"},
    {SourceProblem::QuotedField, "fields in double quotes"},
    {SourceProblem::UnclosedQuote, "quoted fields not closed"},
    {SourceProblem::LatinLetter, "Latin letters in the Persian field"},
    {SourceProblem::ArabicLetter, "Arabic look-alike letters"},
    {SourceProblem::PresentationForm, "Arabic presentation forms"},
    {SourceProblem::Digit, "digits that are not Persian"},
    {SourceProblem::Harakat, "harakat or tatweel without a letter"},
    {SourceProblem::Decomposed, "letters written in two parts"},
    {SourceProblem::OtherCharacter, "characters that are no Persian letters"},
    {SourceProblem::SpaceRun, "runs of spaces in the Persian field"},
    {SourceProblem::NonJoiner, "stray zero-width non-joiners"},
    {SourceProblem::Invisible, "invisible characters"},
    {SourceProblem::GlassmanLetter, "characters not in the Glassman alphabet"},
    {SourceProblem::IpaMark, "transcription marks in the IPA field"},
    {SourceProblem::IpaLetter, "characters not in the IPA inventory"},
    {SourceProblem::Markup, "markup characters in the English field"},
    {SourceProblem::SenseDigits, "sense markers not in ASCII digits"},
    {SourceProblem::SenseMarker, "# signs that are no sense marker"},
    {SourceProblem::EmptyEquivalent, "empty English equivalents"},
    {SourceProblem::RepeatedEquivalent, "English equivalents listed twice"},
    {SourceProblem::RepeatedHeadword, "repeated headwords"},
    {SourceProblem::LostLetters, "Persian fields whose letters were lost"},
    {SourceProblem::ColumnOrder, "lines whose columns are in another order"},
    {SourceProblem::VariantHeadword,
     "headwords that differ only in what a search does not tell apart"},
    {SourceProblem::BadVersion, "bad version lines"},
    {SourceProblem::NoHeadword, "files without a headword"},
    {SourceProblem::CutOff, "dumps cut off"},
};

// Runs at compile time inside static_assert and checks that each entry's kind equals its index.
// With the size check below, this proves that kindNames[k] is the name of k for every k below
// KindCount.
constexpr bool everyKindNamedInOrder()
{
    for (int i = 0; i < SourceProblem::KindCount; ++i) {
        if (kindNames[i].kind != i)
            return false;
    }
    return true;
}
// If the enum and the table differ in length, compilation stops here. Without this, a missing name
// would only show as a shifted or out-of-range lookup at run time.
static_assert(std::size(kindNames) == SourceProblem::KindCount, "every kind of problem has a name");
static_assert(everyKindNamedInOrder(), "the names stand in the order of the kinds");

} // namespace

const char *SourceProblem::kindName(Kind kind)
{
    // A direct index with no check; valid only for the real kinds, which lie below KindCount.
    return kindNames[kind].name;
}
