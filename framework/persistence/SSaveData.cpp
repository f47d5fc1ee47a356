#include "framework/persistence/SSaveData.h"

#include "framework/persistence/nrbf/Reader.h"
#include "framework/persistence/nrbf/RecordLayout.h"
#include "framework/persistence/nrbf/Writer.h"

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

std::string_view trim_white_space(std::string_view text) {
    constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

std::string_view or_nothing(const Nrbf::NullableString& text) {
    return text ? std::string_view(*text) : std::string_view();
}

}  // namespace

std::string SSaveData::to_text() const {
    std::string text = "IsNewProfil " + std::to_string(mIsNewProfil);
    text += " mCurrentStageReach " + std::to_string(mCurrentStageReached);
    text += " audio music " + std::to_string(mAudioMusicVolume);
    text += " sfx volume " + std::to_string(mAudioSfxVolume);
    text += " mute " + std::to_string(mIsSoundMute);
    text += " lan " + std::to_string(mLanguage);
    text += " avatar ";
    text += trim_white_space(or_nothing(mAvatar));
    text += " name ";
    text += or_nothing(mName);
    text += " gui ";
    text += or_nothing(mLastGuiPage);
    return text;
}

Nrbf::ClassValue SSaveData::to_class() const {
    return kLayout.to_class(*this);
}

SSaveData SSaveData::from_class(const Nrbf::ClassValue& object) {
    return kLayout.from_class(object);
}

const Nrbf::Schema& SSaveData::schema() {
    static const Nrbf::Schema schema = kLayout.schema();
    return schema;
}

std::vector<std::uint8_t> SSaveData::encode() const {
    return Nrbf::write(to_class());
}

SSaveData SSaveData::decode(std::span<const std::uint8_t> bytes) {
    return from_class(Nrbf::read(bytes, schema()));
}

}  // namespace BrumelGameEngine
