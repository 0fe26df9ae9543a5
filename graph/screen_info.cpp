/*
 * Writes a ScreenInfo as JSON by appending to one string that every level of nesting shares. A
 * JsonObject puts its opening brace there when it is made and its closing brace when it is
 * destroyed, so C++ scopes decide where objects end. A nested object is written whole while its
 * parent is still open, and commas are decided by looking at the last character written.
 */
#include "graph/screen_info.h"

namespace graph {
namespace {

// A JSON object written member by member.
class JsonObject {
public:
    explicit JsonObject(std::string& out) : out_(out) { out_ += '{'; }
    ~JsonObject() { out_ += '}'; }
    // A copy would append a second closing brace to the same string when it is destroyed.
    JsonObject(const JsonObject&) = delete;
    JsonObject& operator=(const JsonObject&) = delete;

    void Text(const char* name, const std::string& text) {
        Name(name);
        Quoted(text);
    }
    void Number(const char* name, int number) {
        Name(name);
        out_ += std::to_string(number);
    }
    void Texts(const char* name, const std::vector<std::string>& texts) {
        Array(name, texts, [this](const std::string& text) { Quoted(text); });
    }
    // The items as an array, each written by `write`.
    template <class Item, class Write>
    void Array(const char* name, const std::vector<Item>& items, Write write) {
        Name(name);
        out_ += '[';
        for (const Item& item : items) {
            // Right after the bracket the item is the first and needs no comma. A written item
            // ends in a quote or a brace, even if its text ends in a bracket, so "a" and "b" give
            // ["a","b"].
            if (out_.back() != '[') out_ += ',';
            write(item);
        }
        out_ += ']';
    }
    void Name(const char* name) {
        if (out_.back() != '{') out_ += ',';
        Quoted(name);
        out_ += ':';
    }

private:
    void Quoted(std::string_view text) {
        out_ += '"';
        for (const char c : text) {
            if (c == '"' || c == '\\') {
                out_ += '\\';
                out_ += c;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                constexpr const char* Hex = "0123456789abcdef";
                out_ += "\\u00";
                out_ += Hex[(c >> 4) & 15];
                out_ += Hex[c & 15];
            } else {
                out_ += c;
            }
        }
        out_ += '"';
    }

    std::string& out_;
};

void ValueJson(std::string& out, const ScreenValue& v) {
    JsonObject o(out);
    o.Text("name", v.name);
    o.Text("shown", v.shown);
    o.Number("number", v.number);
    o.Number("lowest", v.lowest);
    o.Number("highest", v.highest);
    o.Text("keys", v.keys);
    o.Text("less", v.less);
    o.Text("more", v.more);
}

void ActionJson(std::string& out, const ScreenAction& a) {
    JsonObject o(out);
    o.Text("name", a.name);
    o.Text("shown", a.shown);
    o.Text("key", a.key);
    o.Text("unoffered", a.unoffered);
}

}  // namespace

std::string ScreenInfoJson(const ScreenInfo& info) {
    std::string out;
    {
        // The inner block ends the object before the return, so the last brace is in the string
        // when it is handed back.
        JsonObject o(out);
        o.Text("name", info.name);
        o.Number("screen", info.screen);
        o.Number("screens", info.screens);
        o.Array("values", info.values, [&out](const ScreenValue& v) { ValueJson(out, v); });
        o.Text("home", info.home);
        o.Text("actor", info.actor);
        o.Number("actsFrom", info.actsFrom);
        o.Text("shows", info.shows);
        o.Text("colours", info.colours);
        o.Text("keys", info.keys);
        o.Texts("presets", info.presets);
        o.Text("presetKey", info.presetKey);
        o.Number("preset", info.preset);
        o.Array("actions", info.actions, [&out](const ScreenAction& a) { ActionJson(out, a); });
    }
    return out;
}

}  // namespace graph
