#include "framework/persistence/nrbf/Writer.h"

#include <limits>
#include <optional>

#include "framework/persistence/nrbf/ByteWriter.h"

namespace BrumelGameEngine::Persistence::Nrbf {

namespace {

constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kFirstValueId = 3;
constexpr std::int32_t kNoHeaderId = -1;

std::int32_t count(std::size_t size, const char* what) {
    if (size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw NrbfError(std::to_string(size) + " " + what + " are too many for one record");
    }
    return static_cast<std::int32_t>(size);
}

// Writes one object graph; holds the id counter and the arrays that follow the class record.
class StreamWriter {
public:
    std::vector<std::uint8_t> write(const ClassValue& object) {
        header();
        library(object.library_name);
        class_record(object);
        for (const Member& member : object.members) {
            value(member.value);
        }
        for (const DeferredArray& array : deferred_arrays_) {
            std::visit([&](const auto* elements) { array_record(array.id, *elements); },
                       array.elements);
        }
        out_.record(RecordType::MessageEnd);
        return out_.take();
    }

private:
    // The array alternatives of Value, without their null case.
    template <class... P>
    using ArrayOver = std::variant<const std::vector<P>*...>;
    using AnyArray =
        ArrayOver<bool, std::uint8_t, std::int8_t, std::int16_t, std::uint16_t, std::int32_t,
                  std::uint32_t, std::int64_t, std::uint64_t, float, double>;
    struct DeferredArray {
        std::int32_t id;
        AnyArray elements;
    };

    void header() {
        out_.record(RecordType::SerializedStreamHeader);
        out_.i32(kRootId);
        out_.i32(kNoHeaderId);
        out_.i32(1);  // major version
        out_.i32(0);  // minor version
    }

    void library(const std::string& name) {
        out_.record(RecordType::BinaryLibrary);
        out_.i32(kLibraryId);
        out_.length_prefixed_string(name);
    }

    void class_record(const ClassValue& object) {
        out_.record(RecordType::ClassWithMembersAndTypes);
        out_.i32(kRootId);
        out_.length_prefixed_string(object.class_name);
        out_.i32(count(object.members.size(), "members"));
        for (const Member& member : object.members) {
            out_.length_prefixed_string(member.name);
        }
        for (const Member& member : object.members) {
            out_.u8(static_cast<std::uint8_t>(member.type().binary));
        }
        for (const Member& member : object.members) {
            const MemberType type = member.type();
            if (type.binary == BinaryType::Primitive || type.binary == BinaryType::PrimitiveArray) {
                out_.u8(static_cast<std::uint8_t>(type.primitive));
            }
        }
        out_.i32(kLibraryId);
    }

    void value(const Value& value) {
        std::visit([&](const auto& held) { member_value(held); }, value);
    }

    template <Primitive T>
    void member_value(T held) {
        out_.primitive(held);
    }

    void member_value(const NullableString& text) {
        if (!text) {
            out_.record(RecordType::ObjectNull);
        } else if (text->empty() && empty_string_id_) {
            reference(*empty_string_id_);
        } else {
            const std::int32_t id = next_id_++;
            if (text->empty()) {
                empty_string_id_ = id;
            }
            out_.record(RecordType::BinaryObjectString);
            out_.i32(id);
            out_.length_prefixed_string(*text);
        }
    }

    // The class record holds a reference; the array record itself follows the class record.
    template <Primitive T>
    void member_value(const NullableArray<T>& elements) {
        if (!elements) {
            out_.record(RecordType::ObjectNull);
            return;
        }
        const std::int32_t id = next_id_++;
        reference(id);
        deferred_arrays_.push_back({id, AnyArray(&*elements)});
    }

    void reference(std::int32_t id) {
        out_.record(RecordType::MemberReference);
        out_.i32(id);
    }

    template <Primitive T>
    void array_record(std::int32_t id, const std::vector<T>& elements) {
        out_.record(RecordType::ArraySinglePrimitive);
        out_.i32(id);
        out_.i32(count(elements.size(), "array elements"));
        out_.u8(static_cast<std::uint8_t>(PrimitiveTraits<T>::type));
        for (T element : elements) {
            out_.primitive(element);
        }
    }

    ByteWriter out_;
    std::int32_t next_id_ = kFirstValueId;
    std::optional<std::int32_t> empty_string_id_;
    std::vector<DeferredArray> deferred_arrays_;
};

}  // namespace

std::vector<std::uint8_t> write(const ClassValue& object) {
    return StreamWriter().write(object);
}

}  // namespace BrumelGameEngine::Persistence::Nrbf
