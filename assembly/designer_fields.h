#pragma once
// A component's designer values, declared once: one row per value with its
// key in the content file, the member it sets and the range it must lie in.
// The table sits beside the builder that makes the component; reading it
// sets every member through Content's readers, so each value is checked,
// reported and falls back to the shipped file like any other. Nothing in
// the table repeats a shipped value: the shipped file is every value's
// fallback (a key that nothing ships is an error, which the content tests
// catch).
#include <initializer_list>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "assembly/content.h"

template <class T>
class DesignerFields {
public:
    // Members read other than by their type: a [min, max] pair (refused when
    // min lies above max) and a colour ("#RRGGBB" or [r, g, b(, a)]).
    struct SpanOf {
        glm::vec2 T::*member;
    };
    struct ColorOf {
        glm::vec4 T::*member;
    };
    using Member = std::variant<int T::*, float T::*, bool T::*, std::string T::*, glm::vec2 T::*, glm::vec3 T::*,
                                SpanOf, ColorOf>;
    struct Field {
        const char* key;
        Member member;
        Content::Range range = Content::kAnyNumber;
    };

    // `section` is the path of the table's keys inside `file` ("" for the
    // top level, "ads" for rewards.json's "ads/...").
    DesignerFields(std::string file, std::string section, std::initializer_list<Field> fields)
        : file_(std::move(file)), section_(std::move(section)), fields_(fields) {}

    static SpanOf Span(glm::vec2 T::*m) { return {m}; }
    static ColorOf Color(glm::vec4 T::*m) { return {m}; }

    // Sets every member of `target` from the table's section.
    void Read(const Content& c, T& target) const { Read(c, section_, target); }
    // The same from another section of the file: one table for many entries
    // of the same shape ("effects/success", "effects/fail").
    void Read(const Content& c, const std::string& section, T& target) const {
        for (const Field& f : fields_) std::visit([&](auto m) { Set(c, Path(section, f.key), f.range, target, m); }, f.member);
    }

    const std::string& file() const { return file_; }
    const std::vector<Field>& fields() const { return fields_; }

private:
    static std::string Path(const std::string& section, const char* key) {
        return section.empty() ? std::string(key) : section + "/" + key;
    }
    void Set(const Content& c, const std::string& p, Content::Range r, T& t, int T::*m) const {
        t.*m = c.Int(file_, p, r);
    }
    void Set(const Content& c, const std::string& p, Content::Range r, T& t, float T::*m) const {
        t.*m = c.Float(file_, p, r);
    }
    void Set(const Content& c, const std::string& p, Content::Range, T& t, bool T::*m) const {
        t.*m = c.Bool(file_, p);
    }
    void Set(const Content& c, const std::string& p, Content::Range, T& t, std::string T::*m) const {
        t.*m = c.String(file_, p);
    }
    void Set(const Content& c, const std::string& p, Content::Range r, T& t, glm::vec2 T::*m) const {
        t.*m = c.Vec2In(file_, p, r);
    }
    void Set(const Content& c, const std::string& p, Content::Range, T& t, glm::vec3 T::*m) const {
        t.*m = c.Vec3(file_, p);
    }
    void Set(const Content& c, const std::string& p, Content::Range r, T& t, SpanOf m) const {
        t.*m.member = c.Span(file_, p, r);
    }
    void Set(const Content& c, const std::string& p, Content::Range, T& t, ColorOf m) const {
        t.*m.member = c.Color(file_, p);
    }

    std::string file_;
    std::string section_;
    std::vector<Field> fields_;
};
