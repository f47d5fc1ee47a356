/*
 * Carries values between live fields and the editor's FieldValue by way of each field's codec.
 * readField has the field write itself as JSON and unpacks the result by kind; writeField goes the
 * other way, building data with toData and letting the field read it, so the codec judges the
 * edit. The two directions use different JSON libraries and, for rotations, different shapes. Both
 * need a FieldOwner, a type descriptor paired with an instance pointer, which fieldOwnerOf makes
 * for a component and nestedRecord for a record inside one.
 */
#include "engine/app/overlay/FieldModel.h"

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/app/overlay/DataContexts.h"
#include "engine/core/Behaviour.h"
#include "engine/core/DataValue.h"
#include "engine/core/MathUtil.h"
#include "engine/core/TypeInfo.h"

namespace engine::overlay {
namespace {

constexpr std::size_t kSummaryLength = 96;

std::string summarise(const nlohmann::json& written, ValueKind kind) {
    if (written.is_null())
        return "None";
    // A string is taken as it is, because dump would put quotes around it.
    std::string text = written.is_string() ? written.get<std::string>() : written.dump();
    // The count goes in front so that shortening cannot cut it off: a list of 1, 2 and 3 reads "3
    // items [1,2,3]".
    if (kind == ValueKind::List)
        text = std::to_string(written.size()) + " items " + text;
    // The dots count towards the limit: 120 characters become the first 93 plus three dots, 96 in
    // all.
    if (text.size() > kSummaryLength)
        text = text.substr(0, kSummaryLength - 3) + "...";
    return text;
}

void copyFloats(const nlohmann::json& array, FieldValue& value) {
    value.size = 0;
    // The final size is the number of floats taken, which later sets how many boxes a vector's
    // widget has. Items beyond the fixed storage are dropped.
    for (const auto& item : array) {
        if (value.size == static_cast<int>(value.floats.size()))
            break;
        value.floats[static_cast<std::size_t>(value.size++)] = item.get<float>();
    }
}

// The array's memory comes from alloc, so the allocator must outlive the returned value.
DataValue floatArray(const FieldValue& value, int count, DataDocument::AllocatorType& alloc) {
    DataValue array(rapidjson::kArrayType);
    for (int i = 0; i < count; ++i)
        array.PushBack(DataValue(static_cast<double>(value.floats[static_cast<std::size_t>(i)])),
                       alloc);
    return array;
}

DataValue gradientData(const Gradient& gradient, DataDocument::AllocatorType& alloc) {
    DataValue colors(rapidjson::kArrayType);
    for (const GradientColorKey& key : gradient.colorKeys()) {
        DataValue color(rapidjson::kArrayType);
        color.PushBack(DataValue(static_cast<double>(key.color.r)), alloc)
            .PushBack(DataValue(static_cast<double>(key.color.g)), alloc)
            .PushBack(DataValue(static_cast<double>(key.color.b)), alloc);
        DataValue item(rapidjson::kObjectType);
        item.AddMember("time", DataValue(static_cast<double>(key.time)), alloc);
        // RapidJSON moves an added value and leaves the local one null, so color and item are
        // built anew for each key.
        item.AddMember("color", color, alloc);
        colors.PushBack(item, alloc);
    }
    DataValue alphas(rapidjson::kArrayType);
    for (const GradientAlphaKey& key : gradient.alphaKeys()) {
        DataValue item(rapidjson::kObjectType);
        item.AddMember("time", DataValue(static_cast<double>(key.time)), alloc);
        item.AddMember("alpha", DataValue(static_cast<double>(key.alpha)), alloc);
        alphas.PushBack(item, alloc);
    }
    DataValue data(rapidjson::kObjectType);
    data.AddMember("colorKeys", colors, alloc);
    data.AddMember("alphaKeys", alphas, alloc);
    // Any mode other than Fixed is written as Blend.
    data.AddMember("mode",
                   DataValue(gradient.mode() == GradientMode::Fixed ? "Fixed" : "Blend", alloc),
                   alloc);
    return data;
}

// The edited value as the data a file would hold for it.
DataValue toData(const FieldValue& value, DataDocument::AllocatorType& alloc) {
    switch (value.kind) {
        case ValueKind::Bool:
            return DataValue(value.boolean);
        case ValueKind::Int:
            return DataValue(static_cast<std::int64_t>(value.integer));
        case ValueKind::Float:
            return DataValue(value.number);
        case ValueKind::String:
        case ValueKind::Enum:
            // Passing the allocator makes RapidJSON copy the text, and the explicit length keeps
            // any null characters inside it.
            return DataValue(value.text.c_str(),
                             static_cast<rapidjson::SizeType>(value.text.size()), alloc);
        case ValueKind::Color:
            return floatArray(value, 4, alloc);
        case ValueKind::Vector:
            return floatArray(value, value.size, alloc);
        case ValueKind::Rotation:
            return floatArray(value, 3, alloc);  // euler degrees
        case ValueKind::Gradient:
            return gradientData(value.gradient, alloc);
        default:
            // Kinds without an editor give null; writeField refuses them before it gets here.
            return DataValue();
    }
}

}  // namespace

FieldOwner fieldOwnerOf(Component& component) {
    return {&component.typeDesc(), static_cast<Object*>(&component)};
}

bool isEditableKind(ValueKind kind) {
    switch (kind) {
        case ValueKind::Bool:
        case ValueKind::Int:
        case ValueKind::Float:
        case ValueKind::String:
        case ValueKind::Enum:
        case ValueKind::Color:
        case ValueKind::Vector:
        case ValueKind::Rotation:
        case ValueKind::Gradient:
            return true;
        default:
            return false;
    }
}

bool isEditable(const FieldDesc& field) {
    // writeField repeats this test, so a caller that ignores the editable flag from
    // inspectedFields is still refused.
    return field.usage == Usage::Authored && field.access->writable() &&
           isEditableKind(field.codec->kind());
}

std::vector<InspectedField> inspectedFields(const TypeDesc& type) {
    std::vector<InspectedField> fields;
    type.forEachField([&](const FieldDesc& field) {
        fields.push_back({&field, isEditable(field)});
    });
    return fields;
}

FieldValue readField(const FieldDesc& field, const FieldOwner& owner) {
    FieldValue value;
    value.kind = field.codec->kind();
    nlohmann::json written;
    field.write(owner.self, written, PathWriteContext{});
    switch (value.kind) {
        case ValueKind::Bool:
            value.boolean = written.get<bool>();
            break;
        case ValueKind::Int:
            value.integer = written.get<std::int64_t>();
            break;
        case ValueKind::Float:
            value.number = written.get<double>();
            break;
        case ValueKind::String:
            value.text = written.get<std::string>();
            break;
        case ValueKind::Enum:
            // A value without a name is written as its number.
            value.text = written.is_string() ? written.get<std::string>() : written.dump();
            value.enumEntries = field.codec->enumEntries();
            break;
        case ValueKind::Color:
        case ValueKind::Vector:
            copyFloats(written, value);
            break;
        case ValueKind::Gradient: {
            // Read back through the codec, so the working copy is the field's value exactly.
            DataDocument document;
            // The value was written with nlohmann, but codecs read RapidJSON values, so text is
            // the bridge between the two.
            document.Parse(written.dump().c_str());
            EditReadContext context;
            codecOf<Gradient>().read(&value.gradient, document, context);
            break;
        }
        case ValueKind::Rotation: {
            // The constructor takes w first. The field writes a quaternion while the editor works
            // in angles, and toData sends those three angles back instead of a quaternion.
            const glm::quat q(written.at("w").get<float>(), written.at("x").get<float>(),
                              written.at("y").get<float>(), written.at("z").get<float>());
            const glm::vec3 euler = quatToEuler(q);
            // The fourth slot is filler; size tells that three are in use.
            value.floats = {euler.x, euler.y, euler.z, 0.0f};
            value.size = 3;
            break;
        }
        default:
            value.text = summarise(written, value.kind);
            break;
    }
    return value;
}

bool writeField(const FieldDesc& field, const FieldOwner& owner, const FieldValue& value,
                std::string* problem) {
    auto refuse = [&](std::string why) {
        if (problem)
            *problem = std::move(why);
        return false;
    };
    const ValueKind kind = field.codec->kind();
    // Checked first, because toData goes by the value's own kind and would build data of the wrong
    // shape for this codec.
    if (value.kind != kind)
        return refuse("the value is not a " + field.codec->typeName());
    if (!isEditable(field))
        return refuse(field.name + " is shown read-only");
    // Declared before data, so that the allocator is still alive when data is destroyed.
    DataDocument document;
    const DataValue data = toData(value, document.GetAllocator());
    EditReadContext context;
    // Only EditRejected becomes a refusal with a reason; any other exception passes through to the
    // caller.
    try {
        // GetDouble may be called on numbers alone, hence the order of the tests; other data goes
        // straight to the codec. With a range of 0 to 10, a value of 12 fails here before the
        // field is touched.
        if (data.IsNumber() && !field.hints.allows(data.GetDouble()))
            context.fail("the value is outside the field's range");
        field.read(owner.self, data, context);
    } catch (const EditRejected& rejected) {
        return refuse(rejected.what());
    }
    return true;
}

FieldOwner nestedRecord(const FieldDesc& field, const FieldOwner& owner) {
    const TypeDesc* record = field.codec->record();
    // The empty owner has a null type, which editField takes to mean an ordinary field. Properties
    // are turned away as well, so address is not asked of them.
    if (!record || field.isProperty())
        return {};
    return {record, field.address(owner.self)};
}

}  // namespace engine::overlay
