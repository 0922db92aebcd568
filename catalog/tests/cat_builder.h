// Catalogue files built and decoded by the tests on their own, from the
// layout of the file alone: an item is int32 length, int32 level, int32
// flags, the name with its NUL, the value records and an int32 0; a value
// is int32 length, int32 flags (low byte the type), five int32 copies, the
// name with its NUL and the value (text with NUL, int32, or 8-byte double).
// The file: int32 100146, int32 count, the items.  Either byte order.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

// One value record in decoded form. The low byte of flags decides which of text, i and r counts;
// the other two keep their defaults. nums holds the five int32 copies, which are encoded whatever
// the type is. The defaults describe a text value, so int_value and real_value have to change
// flags as well.
struct BV {
    std::string name;
    int32_t flags = 1;
    int32_t nums[5] = {20, 3, 20, 1, 124};
    std::string text;
    int32_t i = 0;
    double r = 0;
    // Only the member that the type selects is compared, so a leftover i in a text value makes no
    // difference. The flag bits above the type and all five nums must still match.
    bool operator==(const BV& o) const
    {
        int t = flags & 0xFF;
        return name == o.name && flags == o.flags && std::equal(nums, nums + 5, o.nums) &&
               (t != 1 || text == o.text) && (t != 2 || i == o.i) && (t != 3 || r == o.r);
    }
};

inline BV text_value(const std::string& name, const std::string& text)
{
    BV v;
    v.name = name;
    v.text = text;
    return v;
}
inline BV int_value(const std::string& name, int32_t i)
{
    BV v;
    v.name = name;
    v.flags = 2;
    v.i = i;
    return v;
}
inline BV real_value(const std::string& name, double r)
{
    BV v;
    v.name = name;
    v.flags = 3;
    v.r = r;
    return v;
}

struct BI {
    int32_t level = 0;
    int32_t flags = 0;
    std::string name;
    std::vector<BV> values;
    bool operator==(const BI& o) const
    {
        return level == o.level && flags == o.flags && name == o.name && values == o.values;
    }
};

inline BI item(int32_t level, const std::string& name, std::vector<BV> values = {}, int32_t flags = 0)
{
    BI b;
    b.level = level;
    b.flags = flags;
    b.name = name;
    b.values = std::move(values);
    return b;
}

// GoogleTest uses this to print items when a comparison fails. nums is not printed, so two items
// that differ only there look alike in the message.
inline std::ostream& operator<<(std::ostream& os, const BI& b)
{
    os << "{" << b.level << " 0x" << std::hex << b.flags << std::dec << " " << b.name;
    for (const BV& v : b.values) {
        os << " " << v.name << "=";
        int t = v.flags & 0xFF;
        if (t == 1) os << "'" << v.text << "'";
        else if (t == 2) os << v.i;
        else if (t == 3) os << v.r;
        else os << "type" << t;
    }
    return os << "}";
}

// Appends four bytes. The value 1 becomes 01 00 00 00, or 00 00 00 01 when big is set.
inline void put_word(std::string& out, uint32_t v, bool big)
{
    for (int k = 0; k < 4; k++) out += (char)(big ? v >> (24 - 8 * k) : v >> (8 * k));
}

inline std::string encode_value(const BV& v, bool big)
{
    std::string data;
    int t = v.flags & 0xFF;
    if (t == 1) data = v.text + '\0';
    else if (t == 2) put_word(data, (uint32_t)v.i, big);
    else if (t == 3) {
        uint64_t u;
        std::memcpy(&u, &v.r, 8);
        for (int k = 0; k < 8; k++) data += (char)(big ? u >> (56 - 8 * k) : u >> (8 * k));
    }
    std::string out;
    // The length counts its own word: seven int32 make 28, then come the name with its NUL and the
    // data. Material with Brass gives 28 + 9 + 6 = 43.
    put_word(out, (uint32_t)(28 + v.name.size() + 1 + data.size()), big);
    put_word(out, (uint32_t)v.flags, big);
    for (int32_t n : v.nums) put_word(out, (uint32_t)n, big);
    return out + v.name + '\0' + data;
}

inline std::string encode_item(const BI& b, bool big = false)
{
    std::string values;
    for (const BV& v : b.values) values += encode_value(v, big);
    std::string out;
    // Three words make 12, and the closing zero word adds 4. An item named a without values has
    // the length 12 + 2 + 0 + 4 = 18.
    put_word(out, (uint32_t)(12 + b.name.size() + 1 + values.size() + 4), big);
    put_word(out, (uint32_t)b.level, big);
    put_word(out, (uint32_t)b.flags, big);
    out += b.name + '\0' + values;
    put_word(out, 0, big);
    return out;
}

inline std::string encode_items(const std::vector<BI>& items, bool big = false)
{
    std::string out;
    for (const BI& b : items) out += encode_item(b, big);
    return out;
}

inline std::string encode_file(const std::vector<BI>& items, bool big = false)
{
    std::string out;
    put_word(out, 100146, big);
    put_word(out, (uint32_t)items.size(), big);
    return out + encode_items(items, big);
}

inline int32_t get_word(const char* p)
{
    uint32_t v = 0;
    // Going through uint8_t keeps a byte of 0x80 or more from being sign-extended over the bytes
    // above it.
    for (int k = 0; k < 4; k++) v |= (uint32_t)(uint8_t)p[k] << (8 * k);
    return (int32_t)v;
}

// The items of a little-endian block; decoding stops at the first damage.
inline std::vector<BI> decode_items(const char* block, int32_t used)
{
    std::vector<BI> out;
    // 17 is the smallest item: three words, the NUL of an empty name and the closing zero word.
    for (int32_t at = 0; at + 17 <= used;) {
        const char* p = block + at;
        int32_t len = get_word(p);
        // A length under 17 could stop the walk from advancing, and one past used would read
        // beyond the block. The items decoded before it are still returned.
        if (len < 17 || at + len > used) break;
        BI b;
        b.level = get_word(p + 4);
        b.flags = get_word(p + 8);
        b.name = p + 12;
        int32_t v = 12 + (int32_t)b.name.size() + 1;
        while (v + 4 <= len) {
            int32_t vl = get_word(p + v);
            if (vl == 0) break;
            BV x;
            x.flags = get_word(p + v + 4);
            for (int k = 0; k < 5; k++) x.nums[k] = get_word(p + v + 8 + 4 * k);
            x.name = p + v + 28;
            const char* d = p + v + 28 + x.name.size() + 1;
            int t = x.flags & 0xFF;
            if (t == 1) x.text = d;
            else if (t == 2) x.i = get_word(d);
            else if (t == 3) {
                uint64_t u = 0;
                for (int k = 0; k < 8; k++) u |= (uint64_t)(uint8_t)d[k] << (8 * k);
                std::memcpy(&x.r, &u, 8);
            }
            b.values.push_back(x);
            // The step is the stored length, not the bytes read here, so a value of another type
            // keeps its name, flags and nums and the walk goes on behind it.
            v += vl;
        }
        out.push_back(b);
        at += len;
    }
    return out;
}
