/*
 * Reads a gradient from parsed data and writes it back as JSON with the members colorKeys,
 * alphaKeys and mode. Reading fills local copies and builds the gradient once at the end, so input
 * that fails halfway leaves the target as it was. Both key lists share readKeys, which checks the
 * shape and the time of a key and leaves its colour or alpha to a callback. Fields are pushed on
 * the context before their value is read and popped after it, and the two must stay paired.
 */
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Codecs.h"

namespace engine {
namespace {

float readTime(const DataValue& key, ReadContext& ctx) {
    const DataValue* time = findMember(key, "time");
    if (!time)
        ctx.fail("a key needs \"time\", from 0 to 1");
    ctx.pushField("time");
    const float t = detail::readNumber(*time, ctx);
    // Written as a negated range so that NaN, for which both comparisons are false, is rejected
    // too.
    if (!(t >= 0.0f && t <= 1.0f))
        ctx.fail("a key's time is from 0 to 1, got " + describeData(*time));
    ctx.popField();
    return t;
}

// Runs before any member lookup, because it also makes sure that the key is an object. A colour
// key holding "alpha" is refused here, as is an alpha key holding "color".
void checkKeyMembers(const DataValue& key, std::string_view valueKey, ReadContext& ctx) {
    if (!key.IsObject())
        ctx.fail("expected a key { \"time\": t, \"" + std::string(valueKey) + "\": ... }, got " +
                 describeData(key));
    for (auto it = key.MemberBegin(); it != key.MemberEnd(); ++it) {
        const std::string_view name = dataString(it->name);
        if (name != "time" && name != valueKey)
            ctx.fail("unknown key \"" + std::string(name) + "\" in a gradient key");
    }
}

template <typename Key, typename ReadOne>
std::vector<Key> readKeys(const DataValue& list, std::string_view valueKey, ReadContext& ctx,
                          ReadOne readOne) {
    if (!list.IsArray())
        ctx.fail("expected a list of keys, got " + describeData(list));
    // The Gradient constructor would silently drop the surplus keys, so a list of 17 has to be
    // refused here.
    if (list.Size() > Gradient::kMaxKeys) {
        ctx.fail("a gradient has at most " + std::to_string(Gradient::kMaxKeys) +
                 " keys of each kind, got " + std::to_string(list.Size()));
    }
    std::vector<Key> keys;
    keys.reserve(list.Size());
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
        // While the time of the third colour key is read, the context holds colorKeys, [2] and
        // time.
        ctx.pushField("[" + std::to_string(i) + "]");
        const DataValue& item = list[i];
        checkKeyMembers(item, valueKey, ctx);
        const DataValue* value = findMember(item, valueKey);
        if (!value)
            ctx.fail("a key needs \"" + std::string(valueKey) + "\"");
        Key key;
        key.time = readTime(item, ctx);
        ctx.pushField(valueKey);
        readOne(key, *value);
        ctx.popField();
        keys.push_back(key);
        ctx.popField();
    }
    return keys;
}

}  // namespace

void ValueTraits<Gradient>::readValue(Gradient& v, const DataValue& d, ReadContext& ctx) const {
    if (!d.IsObject())
        ctx.fail("expected a gradient { \"colorKeys\": [...], \"alphaKeys\": [...] }, got " +
                 describeData(d));
    // Starting from the current values means that a member absent from the data keeps what the
    // gradient already had: data with only "mode" leaves both key lists alone.
    std::vector<GradientColorKey> colors = v.colorKeys();
    std::vector<GradientAlphaKey> alphas = v.alphaKeys();
    GradientMode mode = v.mode();
    for (auto it = d.MemberBegin(); it != d.MemberEnd(); ++it) {
        const std::string_view key = dataString(it->name);
        // Pushed before the name is checked, so a failure on an unknown key is raised with that
        // key on the context.
        ctx.pushField(key);
        if (key == "colorKeys") {
            // Assigned rather than appended, so an empty list clears the colour keys.
            colors = readKeys<GradientColorKey>(it->value, "color", ctx,
                                                [&](GradientColorKey& k, const DataValue& value) {
                                                    codecOf<Color>().read(&k.color, value, ctx);
                                                    // Comparing keys compares the whole colour, so the
                                                    // unused alpha is set to one fixed value; otherwise
                                                    // two gradients that look the same could differ.
                                                    k.color.a = 1.0f;
                                                });
        } else if (key == "alphaKeys") {
            alphas = readKeys<GradientAlphaKey>(
                it->value, "alpha", ctx, [&](GradientAlphaKey& k, const DataValue& value) {
                    k.alpha = detail::readNumber(value, ctx);
                    if (!(k.alpha >= 0.0f && k.alpha <= 1.0f))
                        ctx.fail("an alpha is from 0 to 1, got " + describeData(value));
                });
        } else if (key == "mode") {
            codecOf<GradientMode>().read(&mode, it->value, ctx);
        } else {
            ctx.fail("unknown key of a gradient (expected colorKeys, alphaKeys or mode)");
        }
        ctx.popField();
    }
    // The constructor sorts the keys by time, so their order in the data matters only between keys
    // at the same time.
    v = Gradient(std::move(colors), std::move(alphas), mode);
}

void ValueTraits<Gradient>::writeValue(const Gradient& v, nlohmann::json& out,
                                       const WriteContext& ctx) const {
    out = nlohmann::json::object();
    nlohmann::json& colors = out["colorKeys"] = nlohmann::json::array();
    for (const GradientColorKey& key : v.colorKeys()) {
        // The colour is written as three numbers, without its alpha, which the reader would
        // overwrite with 1 anyway.
        colors.push_back(
            {{"time", key.time},
             {"color", nlohmann::json::array({key.color.r, key.color.g, key.color.b})}});
    }
    nlohmann::json& alphas = out["alphaKeys"] = nlohmann::json::array();
    for (const GradientAlphaKey& key : v.alphaKeys())
        alphas.push_back({{"time", key.time}, {"alpha", key.alpha}});
    // The codec takes an address and mode() returns by value, so a local copy is needed.
    const GradientMode mode = v.mode();
    codecOf<GradientMode>().write(&mode, out["mode"], ctx);
}

}  // namespace engine
