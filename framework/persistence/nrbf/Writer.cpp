/*
 * Serialises one object in a single forward pass. Primitives and strings go inline in member
 * order, while a non-null array leaves only a reference and is queued until the last member value
 * is out. Strings and arrays draw ids from one counter, so a queued array is later written under
 * the number its reference already used. The ClassValue overload borrows names and values into
 * views and then takes the same path.
 */
#include "framework/persistence/nrbf/Writer.h"

#include <limits>
#include <optional>

#include "framework/persistence/nrbf/ByteWriter.h"

namespace BrumelGameEngine::Persistence::Nrbf {

namespace {

// The object and its library have fixed ids, so ids handed out from 3 upwards cannot collide with
// them.
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kFirstValueId = 3;
constexpr std::int32_t kNoHeaderId = -1;

// Counts are signed 32-bit in the stream, so a size above 2147483647 throws instead of wrapping to
// a negative number.
std::int32_t count(std::size_t size, const char* what) {
    if (size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw NrbfError(std::to_string(size) + " " + what + " are too many for one record");
    }
    return static_cast<std::int32_t>(size);
}

// Writes one object graph; holds the id counter and the arrays that follow the class record.
class StreamWriter {
public:
    // Meant for one call per instance: the id counter, the shared empty string's id and the queued
    // arrays are not reset.
    std::vector<std::uint8_t> write(const ClassView& object) {
        out_.reserve(estimatedSize(object));
        header();
        library(object.libraryName);
        classRecord(object);
        for (const MemberView& member : object.members) {
            value(*member.value);
        }
        // Array bodies must wait until here, because a body between two member values would be
        // taken for the next member.
        for (const DeferredArray& array : deferredArrays_) {
            std::visit([&](const auto* elements) { arrayRecord(array.id, *elements); },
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
    // The pointer borrows a vector inside the caller's Value, which must stay alive and unchanged
    // until the body is written.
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

    // Enough for the whole stream in one allocation: every record's fixed part plus its text
    // or elements (an array element takes at most 8 bytes).
    static std::size_t estimatedSize(const ClassView& object) {
        std::size_t size = 64 + object.libraryName.size() + object.className.size();
        for (const MemberView& member : object.members) {
            // An Int32 member named "coins" counts 16 + 5 = 21 bytes, with the value itself inside
            // the 16.
            size += 16 + member.name.size();
            std::visit(
                [&](const auto& held) {
                    using T = std::decay_t<decltype(held)>;
                    if constexpr (std::is_same_v<T, NullableString>) {
                        size += held ? held->size() : 0;
                    } else if constexpr (!Primitive<T>) {
                        size += held ? held->size() * 8 : 0;
                    }
                },
                *member.value);
        }
        return size;
    }

    void library(std::string_view name) {
        out_.record(RecordType::BinaryLibrary);
        out_.i32(kLibraryId);
        out_.lengthPrefixedString(name);
    }

    void classRecord(const ClassView& object) {
        out_.record(RecordType::ClassWithMembersAndTypes);
        out_.i32(kRootId);
        out_.lengthPrefixedString(object.className);
        out_.i32(count(object.members.size(), "members"));
        for (const MemberView& member : object.members) {
            out_.lengthPrefixedString(member.name);
        }
        // Types follow as two lists in member order: a binary type for every member, then a
        // primitive type only where one applies. For an Int32 and a String that is two bytes, then
        // one.
        for (const MemberView& member : object.members) {
            out_.u8(static_cast<std::uint8_t>(typeOf(*member.value).binary));
        }
        for (const MemberView& member : object.members) {
            const MemberType type = typeOf(*member.value);
            if (type.binary == BinaryType::Primitive || type.binary == BinaryType::PrimitiveArray) {
                out_.u8(static_cast<std::uint8_t>(type.primitive));
            }
        }
        out_.i32(kLibraryId);
    }

    void value(const Value& value) {
        std::visit([&](const auto& held) { memberValue(held); }, value);
    }

    template <Primitive T>
    void memberValue(T held) {
        out_.primitive(held);
    }

    // Null takes no id. The members "", "a", "" give string 3, string 4 and a reference to 3.
    void memberValue(const NullableString& text) {
        if (!text) {
            out_.record(RecordType::ObjectNull);
        } else if (text->empty() && emptyStringId_) {
            reference(*emptyStringId_);
        } else {
            const std::int32_t id = nextId_++;
            if (text->empty()) {
                emptyStringId_ = id;
            }
            out_.record(RecordType::BinaryObjectString);
            out_.i32(id);
            out_.lengthPrefixedString(*text);
        }
    }

    // The class record holds a reference; the array record itself follows the class record.
    template <Primitive T>
    void memberValue(const NullableArray<T>& elements) {
        if (!elements) {
            out_.record(RecordType::ObjectNull);
            return;
        }
        // The id is taken now though the body comes later: an array followed by the string "a"
        // gives reference 3, string 4, and array record 3 after the last member.
        const std::int32_t id = nextId_++;
        reference(id);
        deferredArrays_.push_back({id, AnyArray(&*elements)});
    }

    void reference(std::int32_t id) {
        out_.record(RecordType::MemberReference);
        out_.i32(id);
    }

    template <Primitive T>
    void arrayRecord(std::int32_t id, const std::vector<T>& elements) {
        out_.record(RecordType::ArraySinglePrimitive);
        out_.i32(id);
        out_.i32(count(elements.size(), "array elements"));
        out_.u8(static_cast<std::uint8_t>(PrimitiveTraits<T>::type));
        // Taking elements by value also suits vector<bool>, whose iterator yields a proxy instead
        // of a bool reference.
        for (T element : elements) {
            out_.primitive(element);
        }
    }

    ByteWriter out_;
    std::int32_t nextId_ = kFirstValueId;
    // Unset until the first empty string is written.
    std::optional<std::int32_t> emptyStringId_;
    std::vector<DeferredArray> deferredArrays_;
};

}  // namespace

// A fresh writer for each call makes ids start again at 3.
std::vector<std::uint8_t> write(const ClassView& object) {
    return StreamWriter().write(object);
}

// The views point into `object`, which outlives the call, so no name or value is copied here.
std::vector<std::uint8_t> write(const ClassValue& object) {
    std::vector<MemberView> members;
    members.reserve(object.members.size());
    for (const Member& member : object.members) {
        members.push_back({member.name, &member.value});
    }
    return write(ClassView{object.className, object.libraryName, members});
}

}  // namespace BrumelGameEngine::Persistence::Nrbf
