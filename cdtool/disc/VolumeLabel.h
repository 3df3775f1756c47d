// A disc's volume labels (ISO 9660, Joliet, FAT) and autorun.inf's label=,
// made from the launcher's caption or the author's label, the code-page
// conversions they go through, and the ISO image's primary volume id.
#pragma once
#include <stddef.h>
#include <string>

// Longest volume label of an ISO 9660 image; Windows shows the Joliet
// label, which holds the first 16 characters.
inline constexpr size_t kMaxIsoLabel = 32;
inline constexpr size_t kMaxJolietLabel = 16;
inline constexpr size_t kMaxFatLabel = 11;

// A UTF-8 text in ISO 9660's letters (upper case, digits, "_" for anything
// else, accented letters without their accents), at most nMax of them: the
// primary volume id, which older systems show.
std::string IsoVolumeId(const std::string& strText, size_t nMax = kMaxIsoLabel);
// The volume label made from a caption (UTF-8): its letters and digits in
// upper case, accents kept, every run of anything else one "_", at most
// kMaxJolietLabel of them, so that Windows shows all of it ("CD" when none
// is left). bAscii: accented letters without their accents, for the labels
// that hold only ISO 9660's letters.
std::string IsoLabelFromCaption(const std::string& strCaption, bool bAscii = false);
// What the Joliet volume descriptor keeps of a label: its first
// kMaxJolietLabel UTF-16 units, without trailing blanks.
std::string JolietLabel(const std::string& strLabel);
// The number of characters of a UTF-8 text.
size_t CharacterCount(const std::string& strUtf8);
// A FAT volume label: at most 11 upper-case letters, digits or "_".
std::string FatLabel(const std::string& strLabel);
// A UTF-8 text in the ANSI code page, as autorun.inf's label= is read;
// false when the code page cannot hold it or is unknown.
bool TextInCodePage(const std::string& strUtf8, unsigned nCodePage, std::string* pstrOut);
// Text in the ANSI code page as UTF-8; false for bytes it does not define.
bool TextFromCodePage(const std::string& strText, unsigned nCodePage, std::string* pstrUtf8);

// xorriso writes the volume id as given into the primary descriptor too;
// only the Joliet one may hold more than ISO 9660's letters, so master sets
// the primary one in the image afterwards.
bool SetPrimaryVolumeId(const std::string& strIso, const std::string& strId, std::string* pstrError);
