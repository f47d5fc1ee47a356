/*
 * Maps a field type at compile time to one codec object that reads, writes and copies values of
 * that type behind an untyped interface. A caller holds a ValueCodec and passes a void pointer;
 * TypedCodec casts it and forwards to the readValue, writeValue or copyValue of the ValueTraits
 * specialisation chosen for the type. Lists call codecOf again for their elements, so lists of
 * lists need no extra code. Readers report bad data through ctx.fail and rely on it not returning.
 * References are not filled while reading: they hand the context a callback that sets the field
 * when it runs.
 */
#pragma once

// Value codecs for every kind of reflected field: numbers, booleans, strings, enums,
// colours, vectors, rotations, lists, references to objects, components and assets, and
// nested records, gradients. codecOf<T>() gives the one codec of a C++ type.

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/DataValue.h"
#include "engine/core/Gradient.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeDesc.h"

namespace engine {

class SceneObject;

// Gives the description that a component reference is checked against and that a record codec
// exposes through record().
template <typename T>
const TypeDesc& typeOf();

// Names of an enumeration's values, for files and the inspector. Specialise per enum:
//   template <> struct EnumTraits<eCOLOR_POINT> {
//       static constexpr std::array<std::pair<std::string_view, eCOLOR_POINT>, 2> entries{{
//           {"YELLOW", eCOLOR_POINT::YELLOW}, {"RED", eCOLOR_POINT::RED}}};
//   };
template <typename E>
struct EnumTraits;

// Has no body here, so codecOf for a type that matches no specialisation fails to compile rather
// than failing at run time.
template <typename T>
struct ValueTraits;

template <typename T>
const ValueCodec& codecOf() {
    // Built on the first call for this T and kept until the program ends, so callers may hold on
    // to the reference or its address.
    static const ValueTraits<T> codec;
    return codec;
}

namespace detail {

// Resolves a reference target for a field: `target` itself when it is the wanted kind, or
// the first component of `wanted` on it when it is a scene object. nullptr otherwise.
Object* resolveComponentTarget(Object* target, const TypeDesc& wanted);
Object* resolveSceneObjectTarget(Object* target);
std::string describeJson(const nlohmann::json& value);

// Values are written through these (Codecs.cpp), so that the many files that describe types
// compile without nlohmann's full header and without instantiating its templates.
void writeJsonBool(nlohmann::json& out, bool value);
void writeJsonInt(nlohmann::json& out, std::int64_t value);
// Kept apart from writeJsonInt so that unsigned values above the largest int64 keep their value
// and do not turn negative.
void writeJsonUint(nlohmann::json& out, std::uint64_t value);
void writeJsonNumber(nlohmann::json& out, double value);
void writeJsonString(nlohmann::json& out, std::string_view value);
void writeJsonNull(nlohmann::json& out);
void writeJsonFloats(nlohmann::json& out, const float* values, int count);
// Makes `out` an empty object or list; appendJson adds a null item to a list and returns it.
void writeJsonObject(nlohmann::json& out);
void writeJsonList(nlohmann::json& out);
nlohmann::json& appendJson(nlohmann::json& list);

// Joins the untyped ValueCodec calls to typed ones. The void pointers must point at a T exactly,
// since the casts check nothing. The untyped functions are final, so a codec changes its behaviour
// only through the typed ones.
template <typename T>
class TypedCodec : public ValueCodec {
public:
    virtual void readValue(T& value, const DataValue& data, ReadContext& ctx) const = 0;
    virtual void writeValue(const T& value, nlohmann::json& out, const WriteContext& ctx) const = 0;
    // Plain assignment suits values that hold no references to objects; an asset pointer copied
    // this way shares the asset. Types that may contain a Ref override this so that the context
    // can remap it.
    virtual void copyValue(T& dst, const T& src, const CloneContext&) const { dst = src; }

    void read(void* value, const DataValue& data, ReadContext& ctx) const final {
        readValue(*static_cast<T*>(value), data, ctx);
    }
    void write(const void* value, nlohmann::json& out, const WriteContext& ctx) const final {
        writeValue(*static_cast<const T*>(value), out, ctx);
    }
    void copy(void* dst, const void* src, const CloneContext& ctx) const final {
        copyValue(*static_cast<T*>(dst), *static_cast<const T*>(src), ctx);
    }
};

// Types derived from Object are kept out even though they have a kTypeName as well: a field refers
// to them through Ref<T> and does not hold them by value.
template <typename T>
concept Record = requires {
    T::kTypeName;
}
&&!std::is_base_of_v<Object, T>;

template <typename T>
concept ComponentType = std::is_base_of_v<Object, T> && !std::is_same_v<T, SceneObject>;

// The kind is required because the asset codec uses it as the prefix of the written reference.
template <typename T>
concept AssetType = std::is_base_of_v<Asset, T> && requires {
    T::kAssetKind;
};

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// The entries of EnumTraits<E>, in declaration order, built once.
template <typename E>
std::span<const EnumEntry> enumEntriesOf() {
    // The returned span points into this static list, which is not changed after it is built, so
    // the span stays valid for later use.
    static const std::vector<EnumEntry> entries = [] {
        std::vector<EnumEntry> list;
        for (const auto& [name, value] : EnumTraits<E>::entries)
            list.push_back({std::string(name), static_cast<std::int64_t>(value)});
        return list;
    }();
    return entries;
}

float readNumber(const DataValue& data, ReadContext& ctx);
void readFloats(const DataValue& data, float* out, int count, ReadContext& ctx);

}  // namespace detail

template <>
struct ValueTraits<bool> : detail::TypedCodec<bool> {
    ValueKind kind() const override { return ValueKind::Bool; }
    std::string typeName() const override { return "bool"; }
    // Takes only the JSON literals: 0, 1 and "true" are refused.
    void readValue(bool& v, const DataValue& d, ReadContext& ctx) const override {
        if (!d.IsBool())
            ctx.fail("expected true or false, got " + describeData(d));
        v = d.GetBool();
    }
    void writeValue(const bool& v, nlohmann::json& out, const WriteContext&) const override {
        detail::writeJsonBool(out, v);
    }
};

template <typename T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct ValueTraits<T>
    : detail::TypedCodec<T> {
    ValueKind kind() const override { return ValueKind::Int; }
    std::string typeName() const override { return "integer"; }
    // Refuses a number that does not fit T instead of letting the cast wrap it. For an 8-bit
    // unsigned field 300 is above 255 and -1 is below 0, so both fail. A number with a fraction or
    // exponent is not an integer to the parser and ends in the last branch.
    void readValue(T& v, const DataValue& d, ReadContext& ctx) const override {
        if (d.IsInt64()) {
            const auto i = d.GetInt64();
            // The upper limit is compared as unsigned because the largest uint64 does not fit an
            // int64. Testing i > 0 first keeps a negative value from becoming a huge unsigned one.
            if (i < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                (i > 0 && static_cast<std::uint64_t>(i) >
                              static_cast<std::uint64_t>(std::numeric_limits<T>::max()))) {
                ctx.fail("integer " + std::to_string(i) + " is out of range");
            }
            v = static_cast<T>(i);
        } else if (d.IsUint64()) {
            // Reached only for values above the largest int64, since smaller ones took the branch
            // before.
            const auto u = d.GetUint64();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
                ctx.fail("integer " + std::to_string(u) + " is out of range");
            }
            v = static_cast<T>(u);
        } else {
            ctx.fail("expected an integer, got " + describeData(d));
        }
    }
    void writeValue(const T& v, nlohmann::json& out, const WriteContext&) const override {
        // Widening to 64 bits by signedness keeps every value of T exact and needs just two writer
        // functions.
        if constexpr (std::is_signed_v<T>)
            detail::writeJsonInt(out, static_cast<std::int64_t>(v));
        else
            detail::writeJsonUint(out, static_cast<std::uint64_t>(v));
    }
};

template <typename T>
requires std::is_floating_point_v<T>
struct ValueTraits<T> : detail::TypedCodec<T> {
    ValueKind kind() const override { return ValueKind::Float; }
    std::string typeName() const override { return "number"; }
    // Integers are accepted as well, so 3 reads as 3.0.
    void readValue(T& v, const DataValue& d, ReadContext& ctx) const override {
        v = static_cast<T>(detail::readNumber(d, ctx));
    }
    void writeValue(const T& v, nlohmann::json& out, const WriteContext&) const override {
        // A float widens to double without loss, so the number written stands for exactly the
        // value held.
        detail::writeJsonNumber(out, static_cast<double>(v));
    }
};

template <>
struct ValueTraits<std::string> : detail::TypedCodec<std::string> {
    ValueKind kind() const override { return ValueKind::String; }
    std::string typeName() const override { return "string"; }
    void readValue(std::string& v, const DataValue& d, ReadContext& ctx) const override {
        if (!d.IsString())
            ctx.fail("expected a string, got " + describeData(d));
        // Assigning with the length keeps any zero characters inside the string, where a plain C
        // string would end at the first.
        v.assign(d.GetString(), d.GetStringLength());
    }
    void writeValue(const std::string& v, nlohmann::json& out, const WriteContext&) const override {
        detail::writeJsonString(out, v);
    }
};

template <typename E>
requires std::is_enum_v<E>
struct ValueTraits<E> : detail::TypedCodec<E> {
    ValueKind kind() const override { return ValueKind::Enum; }
    std::string typeName() const override { return "enumeration"; }
    std::span<const EnumEntry> enumEntries() const override { return detail::enumEntriesOf<E>(); }
    // Accepts an entry's exact name, case included, or the number of a listed value. The error for
    // an unknown name lists the names that would have worked.
    void readValue(E& v, const DataValue& d, ReadContext& ctx) const override {
        if (d.IsString()) {
            const std::string_view name = dataString(d);
            for (const auto& [entryName, value] : EnumTraits<E>::entries) {
                if (entryName == name) {
                    v = value;
                    return;
                }
            }
            std::string known;
            for (const auto& entry : EnumTraits<E>::entries) {
                // The separator goes in front of each name but the first, giving for example
                // "Blend, Fixed".
                known += (known.empty() ? "" : ", ") + std::string(entry.first);
            }
            ctx.fail("unknown value \"" + std::string(name) + "\" (expected one of " + known + ")");
        }
        if (d.IsInt64()) {
            const auto i = d.GetInt64();
            for (const auto& entry : EnumTraits<E>::entries) {
                // Matching against the entries, and not casting the number, refuses a number that
                // no entry has.
                if (static_cast<std::int64_t>(entry.second) == i) {
                    v = entry.second;
                    return;
                }
            }
            ctx.fail("no enumeration value is " + std::to_string(i));
        }
        ctx.fail("expected an enumeration name, got " + describeData(d));
    }
    void writeValue(const E& v, nlohmann::json& out, const WriteContext&) const override {
        // The first match wins, so when two names share a value the one declared first is written.
        for (const auto& [name, value] : EnumTraits<E>::entries) {
            if (value == v) {
                detail::writeJsonString(out, name);
                return;
            }
        }
        // A value with no entry is written as its plain number.
        detail::writeJsonInt(out, static_cast<std::int64_t>(v));
    }
};

// Colours: [r, g, b], [r, g, b, a] or "#RRGGBB" / "#RRGGBBAA".
template <>
struct ValueTraits<Color> : detail::TypedCodec<Color> {
    ValueKind kind() const override { return ValueKind::Color; }
    std::string typeName() const override { return "colour"; }
    void readValue(Color& v, const DataValue& d, ReadContext& ctx) const override;
    // Writes four floats, alpha included, and not the hex form, which would round each channel to
    // steps of 1/255.
    void writeValue(const Color& v, nlohmann::json& out, const WriteContext&) const override {
        const float rgba[4] = {v.r, v.g, v.b, v.a};
        detail::writeJsonFloats(out, rgba, 4);
    }
};

template <>
struct EnumTraits<GradientMode> {
    // The count is part of the type, so a further mode needs a larger number here as well as its
    // entry. These names are what files contain; renaming one makes files that use it unreadable.
    static constexpr std::array<std::pair<std::string_view, GradientMode>, 2> entries{
        {{"Blend", GradientMode::Blend}, {"Fixed", GradientMode::Fixed}}};
};

// Gradients: { "colorKeys": [ { "time": 0, "color": "#FF0000" }, ... ],
//              "alphaKeys": [ { "time": 0, "alpha": 1 }, ... ], "mode": "Blend" }
template <>
struct ValueTraits<Gradient> : detail::TypedCodec<Gradient> {
    ValueKind kind() const override { return ValueKind::Gradient; }
    std::string typeName() const override { return "gradient"; }
    void readValue(Gradient& v, const DataValue& d, ReadContext& ctx) const override;
    void writeValue(const Gradient& v, nlohmann::json& out, const WriteContext&) const override;
};

// Shared by the vec2, vec3 and vec4 codecs below. A list of any length other than N is refused, so
// no component is filled in or dropped silently.
template <int N>
struct VectorCodec : detail::TypedCodec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    ValueKind kind() const override { return ValueKind::Vector; }
    std::string typeName() const override { return "vector of " + std::to_string(N); }
    void readValue(V& v, const DataValue& d, ReadContext& ctx) const override {
        // Reads into a local array first, so v is assigned only once all N numbers have been read.
        float values[N];
        detail::readFloats(d, values, N, ctx);
        for (int i = 0; i < N; ++i)
            v[i] = values[i];
    }
    void writeValue(const V& v, nlohmann::json& out, const WriteContext&) const override {
        float values[N];
        for (int i = 0; i < N; ++i)
            values[i] = v[i];
        detail::writeJsonFloats(out, values, N);
    }
};
template <>
struct ValueTraits<glm::vec2> : VectorCodec<2> {};
template <>
struct ValueTraits<glm::vec3> : VectorCodec<3> {};
template <>
struct ValueTraits<glm::vec4> : VectorCodec<4> {};

// Rotations: euler angles in degrees [x, y, z], or a quaternion {"x":..,"y":..,"z":..,"w":..}.
template <>
struct ValueTraits<glm::quat> : detail::TypedCodec<glm::quat> {
    ValueKind kind() const override { return ValueKind::Rotation; }
    std::string typeName() const override { return "rotation"; }
    void readValue(glm::quat& v, const DataValue& d, ReadContext& ctx) const override;
    void writeValue(const glm::quat& v, nlohmann::json& out, const WriteContext&) const override;
};

template <typename T, typename A>
struct ValueTraits<std::vector<T, A>> : detail::TypedCodec<std::vector<T, A>> {
    using List = std::vector<T, A>;
    ValueKind kind() const override { return ValueKind::List; }
    // Built from the element's own name, so a vector of vectors of float reads "list of list of
    // number".
    std::string typeName() const override { return "list of " + codecOf<T>().typeName(); }
    const ValueCodec* element() const override { return &codecOf<T>(); }
    void readValue(List& v, const DataValue& d, ReadContext& ctx) const override {
        if (!d.IsArray())
            ctx.fail("expected a list, got " + describeData(d));
        v.clear();
        // Clearing first makes each element start from its default and not from an old value. The
        // full size is set before any element is read because a Ref element hands out its own
        // address for later; growing the vector item by item could move it and leave that address
        // dangling.
        v.resize(d.Size());
        for (rapidjson::SizeType i = 0; i < d.Size(); ++i) {
            // Adds the index to the field path, so that an error in the third item names "[2]".
            // Each push needs its pop before the next item.
            ctx.pushField("[" + std::to_string(i) + "]");
            // std::vector<bool> packs its items into bits, so there is no bool to point at; the
            // value goes through a local variable.
            if constexpr (std::is_same_v<T, bool>) {
                bool b = false;
                codecOf<bool>().read(&b, d[i], ctx);
                v[i] = b;
            } else {
                codecOf<T>().read(&v[i], d[i], ctx);
            }
            ctx.popField();
        }
    }
    void writeValue(const List& v, nlohmann::json& out, const WriteContext& ctx) const override {
        detail::writeJsonList(out);
        // Each appended item is filled completely before the next append, which may move the
        // earlier ones. An empty list stays [].
        for (std::size_t i = 0; i < v.size(); ++i) {
            if constexpr (std::is_same_v<T, bool>) {
                const bool b = v[i];
                codecOf<bool>().write(&b, detail::appendJson(out), ctx);
            } else {
                codecOf<T>().write(&v[i], detail::appendJson(out), ctx);
            }
        }
    }
    void copyValue(List& dst, const List& src, const CloneContext& ctx) const override {
        if constexpr (std::is_same_v<T, bool>) {
            // Bools hold no references, so the packed vector can be assigned whole.
            dst = src;
        } else {
            // Copies item by item through the element codec, so that references inside the items
            // are remapped too. The resize drops surplus items of dst when src is shorter.
            dst.resize(src.size());
            for (std::size_t i = 0; i < src.size(); ++i)
                codecOf<T>().copy(&dst[i], &src[i], ctx);
        }
    }
};

// References to objects or components: "/Path/From/Root" or "/Path#Full::TypeName"
// (or "#Type" for a component of the same object); null for none.
template <typename T>
struct ValueTraits<Ref<T>> : detail::TypedCodec<Ref<T>> {
    ValueKind kind() const override {
        return std::is_same_v<T, SceneObject> ? ValueKind::ObjectRef : ValueKind::ComponentRef;
    }
    std::string typeName() const override { return "reference to " + std::string(T::kTypeName); }
    // Leaves the field empty at first; null ends there. A path is only handed to the context along
    // with the type name, so the reference can be resolved after reading has moved on.
    void readValue(Ref<T>& v, const DataValue& d, ReadContext& ctx) const override {
        v.reset();
        if (d.IsNull())
            return;
        if (!d.IsString())
            ctx.fail("expected a reference path, got " + describeData(d));
        // The callback keeps this address, so the Ref must stay alive and in place until the
        // callback has run. A list field must therefore not be resized in between.
        Ref<T>* target = &v;
        ctx.deferReference(std::string(dataString(d)), std::string(T::kTypeName),
                           [target](Object* o) {
                               // A component field may be given a path to a whole object, in which
                               // case a matching component on it is taken. The static_cast further
                               // down relies on these helpers having checked the type.
                               Object* resolved;
                               if constexpr (std::is_same_v<T, SceneObject>) {
                                   resolved = detail::resolveSceneObjectTarget(o);
                               } else {
                                   resolved = detail::resolveComponentTarget(o, typeOf<T>());
                               }
                               // False tells the context that the target is missing or of the
                               // wrong kind; the field then stays empty.
                               if (!resolved)
                                   return false;
                               *target = Ref<T>(static_cast<T*>(resolved));
                               return true;
                           });
    }
    // Writes the path that ctx gives for the target, or null when the reference holds nothing,
    // which readValue takes as an empty reference.
    void writeValue(const Ref<T>& v, nlohmann::json& out, const WriteContext& ctx) const override {
        if (T* t = v.get()) {
            detail::writeJsonString(out, ctx.pathOf(t));
        } else {
            detail::writeJsonNull(out);
        }
    }
    // Asks the clone context which object stands for the original, so that a copy need not point
    // back at the source's objects. The cast relies on remap returning an object of type T.
    void copyValue(Ref<T>& dst, const Ref<T>& src, const CloneContext& ctx) const override {
        T* original = src.get();
        dst = original ? Ref<T>(static_cast<T*>(ctx.remap(original))) : Ref<T>();
    }
};

// References to assets: "kind:NAME", loaded through the asset library; null for none.
template <detail::AssetType T>
struct ValueTraits<std::shared_ptr<T>> : detail::TypedCodec<std::shared_ptr<T>> {
    ValueKind kind() const override { return ValueKind::AssetRef; }
    std::string typeName() const override { return std::string(T::kAssetKind) + " asset"; }
    void readValue(std::shared_ptr<T>& v, const DataValue& d, ReadContext& ctx) const override {
        v.reset();
        if (d.IsNull())
            return;
        if (!d.IsString())
            ctx.fail("expected an asset reference, got " + describeData(d));
        const std::string text(dataString(d));
        const std::string prefix = std::string(T::kAssetKind) + ":";
        // rfind with position 0 looks only at the start of the text. With the kind "mesh",
        // "mesh:Crate" passes and the 5 characters of "mesh:" are cut off, leaving "Crate"; a
        // later colon stays part of the name.
        if (text.rfind(prefix, 0) != 0) {
            ctx.fail("expected \"" + prefix + "NAME\", got \"" + text + "\"");
        }
        // Turns a loading error into a failure reported through the context. The format checks
        // stay outside the try block so that their own failures are not caught and reported again.
        try {
            v = AssetLibrary::instance().load<T>(text.substr(prefix.size()));
        } catch (const std::exception& e) {
            ctx.fail(e.what());
        }
    }
    // The reverse of readValue: the same kind and colon, then the asset's name. The asset's
    // contents are not written.
    void writeValue(const std::shared_ptr<T>& v, nlohmann::json& out,
                    const WriteContext&) const override {
        if (v) {
            detail::writeJsonString(out, std::string(T::kAssetKind) + ":" + v->assetName());
        } else {
            detail::writeJsonNull(out);
        }
    }
};

// Nested plain records described with their own describe().
template <detail::Record T>
struct ValueTraits<T> : detail::TypedCodec<T> {
    ValueKind kind() const override { return ValueKind::Record; }
    std::string typeName() const override { return std::string(T::kTypeName); }
    // Lets a caller that holds only the untyped codec reach the description of the nested type.
    const TypeDesc* record() const override { return &typeOf<T>(); }
    void readValue(T& v, const DataValue& d, ReadContext& ctx) const override;
    void writeValue(const T& v, nlohmann::json& out, const WriteContext& ctx) const override;
    void copyValue(T& dst, const T& src, const CloneContext& ctx) const override;
};

}  // namespace engine
