/*
 * Maps each transition style number to its family by scanning ranges, and lists the families' ids
 * and display names.
 */
#include "gallery_families.h"

namespace orbeltool {

namespace {

// Enumerator order must match StyleFamilies(), because FamilyIndexOf returns the enumerator itself
// as an index into that vector.
enum Family : int {
  kHorizontalRect,
  kHorizontalStrips,
  kHorizontalFold,
  kHorizontalSmear,
  kVerticalRect,
  kVerticalStrips,
  kVerticalFold,
  kVerticalSmear,
  kCornerCentre,
  kFourPieces,
  kCurvedWipe,
  kStripes,
  kRaggedBands,
  kTriangles,
  kCrossFade,
  kRotation,
  kErodedEdge,
  kDissolve,
};

// One run of consecutive styles, First to Last inclusive, all in family Of.
struct Span {
  int First, Last;
  Family Of;
};

// The styles of each family, as ranges; the region families interleave.
constexpr Span kSpans[] = {
    {1, 11, kHorizontalRect},   {12, 13, kHorizontalStrips}, {14, 15, kHorizontalFold},
    {16, 17, kHorizontalSmear}, {18, 28, kVerticalRect},     {29, 30, kVerticalStrips},
    {31, 32, kVerticalFold},    {33, 34, kVerticalSmear},    {35, 53, kCornerCentre},
    {54, 57, kFourPieces},      {58, 59, kCurvedWipe},       {60, 64, kStripes},
    {65, 68, kRaggedBands},     {69, 70, kCurvedWipe},       {71, 75, kStripes},
    {76, 79, kRaggedBands},     {80, 85, kCurvedWipe},       {86, 99, kStripes},
    {100, 109, kRaggedBands},   {110, 117, kTriangles},      {118, 118, kCrossFade},
    {119, 122, kRotation},      {123, 126, kErodedEdge},     {127, 127, kDissolve},
};

}  // namespace

const std::vector<StyleFamily>& StyleFamilies() {
  static const std::vector<StyleFamily> kFamilies = {
      {"horizontal", "Squeeze, slide, wipe (horizontal)"},
      {"horizontal-strips", "Two strips (horizontal)"},
      {"horizontal-fold", "Fold (horizontal)"},
      {"horizontal-smear", "Smear (horizontal)"},
      {"vertical", "Squeeze, slide, wipe (vertical)"},
      {"vertical-strips", "Two strips (vertical)"},
      {"vertical-fold", "Fold (vertical)"},
      {"vertical-smear", "Smear (vertical)"},
      {"corner-centre", "Corner and centre"},
      {"four-pieces", "Four pieces"},
      {"curved-wipe", "Curved wipe"},
      {"stripes", "Stripes"},
      {"ragged-bands", "Ragged bands"},
      {"triangles", "Triangles and wedges"},
      {"cross-fade", "Cross-fade"},
      {"rotation", "Rotation about a corner"},
      {"eroded-edge", "Eroded edge"},
      {"dissolve", "Dissolve"},
  };
  // Built once on first call and returned by reference; the Id and Name views point at string
  // literals that live for the whole run.
  return kFamilies;
}

int FamilyIndexOf(orbel::TShowStyle style) {
  for (const Span& s : kSpans)
    if (style >= s.First && style <= s.Last) return s.Of;
  return -1;
}

}  // namespace orbeltool
