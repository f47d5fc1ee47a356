/*
 * Ties the settings record to its stream form through one constant table, kLayout, which pairs
 * each stream member name with a field of the struct. The class, schema and byte conversions all
 * go through that table, so reading and writing cannot disagree on names. The text form is
 * separate and serves the log.
 */
#include "framework/persistence/SSaveData.h"

#include "framework/persistence/nrbf/RecordLayout.h"

namespace BrumelGameEngine {

namespace {

namespace Nrbf = Persistence::Nrbf;
using Nrbf::field;

// The stream names each member after its stored field rather than its property.
constexpr Nrbf::RecordLayout kLayout{
    SSaveData::kClassName,
    SSaveData::kLibraryName,
    field("<mIsNewProfil>k__BackingField", &SSaveData::mIsNewProfil),
    field("<mCurrentStageReached>k__BackingField", &SSaveData::mCurrentStageReached),
    field("<mAudioMusicVolume>k__BackingField", &SSaveData::mAudioMusicVolume),
    field("<mAudioSfxVolume>k__BackingField", &SSaveData::mAudioSfxVolume),
    field("<mIsSoundMute>k__BackingField", &SSaveData::mIsSoundMute),
    field("<mLanguage>k__BackingField", &SSaveData::mLanguage),
    field("<mAvatar>k__BackingField", &SSaveData::mAvatar),
    field("<mName>k__BackingField", &SSaveData::mName),
    field("<mLastGuiPage>k__BackingField", &SSaveData::mLastGuiPage),
};

// Returns a view into `text`, so the result must not outlive it. Zero bytes are not in the set:
// text padded with zeros keeps them, along with any spaces in front of them.
std::string_view trimWhiteSpace(std::string_view text) {
    constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(kWhiteSpace);
    // Text that is empty or all white space has no first character to keep; passing npos on to
    // substr would throw.
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

std::string_view orNothing(const Nrbf::NullableString& text) {
    return text ? std::string_view(*text) : std::string_view();
}

}  // namespace

// A default record gives "IsNewProfil 1 mCurrentStageReach 0 audio music 40 sfx volume 50 mute 0
// lan 0 avatar Avatar name Player1 gui ". Only the avatar is trimmed; the name and page go in as
// stored.
std::string SSaveData::toText() const {
    std::string text = "IsNewProfil " + std::to_string(mIsNewProfil);
    text += " mCurrentStageReach " + std::to_string(mCurrentStageReached);
    text += " audio music " + std::to_string(mAudioMusicVolume);
    text += " sfx volume " + std::to_string(mAudioSfxVolume);
    text += " mute " + std::to_string(mIsSoundMute);
    text += " lan " + std::to_string(mLanguage);
    text += " avatar ";
    text += trimWhiteSpace(orNothing(mAvatar));
    text += " name ";
    text += orNothing(mName);
    text += " gui ";
    text += orNothing(mLastGuiPage);
    return text;
}

Nrbf::ClassValue SSaveData::toClass() const {
    return kLayout.toClass(*this);
}

SSaveData SSaveData::fromClass(const Nrbf::ClassValue& object) {
    return kLayout.fromClass(object);
}

const Nrbf::Schema& SSaveData::schema() {
    // Built on the first call and kept, so the returned reference stays valid and decode does not
    // rebuild the schema each time.
    static const Nrbf::Schema schema = kLayout.schema();
    return schema;
}

std::vector<std::uint8_t> SSaveData::encode() const {
    return kLayout.encode(*this);
}

SSaveData SSaveData::decode(std::span<const std::uint8_t> bytes) {
    return kLayout.decode(bytes, schema());
}

}  // namespace BrumelGameEngine
