/*
 * Turns a face name into a font file by offering fontconfig a list of family names in order.
 * ResolveFontFile takes the list from CandidatesFor and hands each name to Match, which accepts
 * the answer only if it really carries that family; when none fits, the generic family is matched
 * without that demand. Both passes reject a font without the test kana. FontConfigSession objects
 * are counted in one shared record under a mutex, and ResolveFontFile returns nothing unless that
 * record says fontconfig is loaded.
 */
#include "platform/glyphs/FontResolver.h"

#include <fontconfig/fontconfig.h>

#include <strings.h>
#include <memory>
#include <vector>

namespace platform {
namespace {

constexpr FcChar32 kHiraganaA = 0x3042;

struct Candidates {
    std::vector<const char*> families;
    const char* generic;
};

std::string AsString(std::u8string_view text) {
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

// A name passed through is copied into own, since a string_view need not end in a null, and the
// returned list points into that copy: own must outlive the result and stay unchanged.
Candidates CandidatesFor(std::string_view face, std::string& own) {
    const Candidates gothic{{"IPAGothic", "Noto Sans CJK JP"}, "sans-serif"};
    if (face.empty() || face == AsString(u8"ＭＳ ゴシック")) {
        return gothic;
    }
    if (face == AsString(u8"ＭＳ 明朝")) {
        return Candidates{{"IPAMincho", "Noto Serif CJK JP"}, "serif"};
    }
    own.assign(face);
    Candidates named = gothic;
    named.families.insert(named.families.begin(), own.c_str());
    return named;
}

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// A font may list several family names, for instance one per language, so the values are tried by
// index until one matches or they run out.
bool HasFamily(FcPattern* match, const char* family) {
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
        if (strcasecmp(reinterpret_cast<const char*>(value), family) == 0) {
            return true;
        }
    }
    return false;
}

std::optional<FontFile> Match(const char* family, bool exact) {
    Pattern pattern(FcPatternCreate());
    if (pattern == nullptr) {
        return std::nullopt;
    }
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
    // FcFontMatch expects a pattern that has had both substitutions, configuration rules first and
    // defaults second.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
    // FcFontMatch gives the nearest font even when the family is not installed; without the name
    // check a poor substitute would win before later candidates were tried.
    if (match == nullptr || (exact && !HasFamily(match.get(), family))) {
        return std::nullopt;
    }
    FcCharSet* characters = nullptr;
    FcChar8* path = nullptr;
    FcChar8* matchedFamily = nullptr;
    int index = 0;
    if (FcPatternGetCharSet(match.get(), FC_CHARSET, 0, &characters) != FcResultMatch ||
        FcCharSetHasChar(characters, kHiraganaA) == FcFalse ||
        FcPatternGetString(match.get(), FC_FILE, 0, &path) != FcResultMatch) {
        return std::nullopt;
    }
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
    FcPatternGetString(match.get(), FC_FAMILY, 0, &matchedFamily);
    // The strings belong to match, so they are copied before it is destroyed on return.
    FontFile file;
    file.path = reinterpret_cast<const char*>(path);
    file.index = index;
    if (matchedFamily != nullptr) {
        file.family = reinterpret_cast<const char*>(matchedFamily);
    }
    return file;
}

struct Sessions {
    std::mutex mutex;
    int count = 0;
    bool loaded = false;
};

Sessions& TheSessions() {
    static Sessions sessions;
    return sessions;
}

}  // namespace

FontConfigSession::FontConfigSession() {
    Sessions& sessions = TheSessions();
    std::lock_guard<std::mutex> hold(sessions.mutex);
    if (sessions.count++ == 0) {
        sessions.loaded = FcInit() == FcTrue;
    }
}

FontConfigSession::~FontConfigSession() {
    Sessions& sessions = TheSessions();
    std::lock_guard<std::mutex> hold(sessions.mutex);
    // loaded is tested too, because FcInit may have failed for the first session.
    if (--sessions.count == 0 && sessions.loaded) {
        FcFini();
        sessions.loaded = false;
    }
}

std::optional<FontFile> ResolveFontFile(std::string_view face) {
    {
        Sessions& sessions = TheSessions();
        std::lock_guard<std::mutex> hold(sessions.mutex);
        if (!sessions.loaded) {
            return std::nullopt;
        }
    }
    std::string own;
    const Candidates candidates = CandidatesFor(face, own);
    for (const char* family : candidates.families) {
        if (std::optional<FontFile> file = Match(family, true)) {
            return file;
        }
    }
    return Match(candidates.generic, false);
}

}  // namespace platform
