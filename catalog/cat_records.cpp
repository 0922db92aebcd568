#include "catalog/cat_records.h"

#include <cstdio>
#include <cstring>

#include "catalog/cat_buffer.h"

void cat_put_value(std::string& out, const CatValueHead& h, const void* data, size_t n)
{
    size_t at = out.size();
    int32_t head[7] = {0, h.flags, h.nums[0], h.nums[1], h.nums[2], h.nums[3], h.nums[4]};
    out.append((const char*)head, sizeof head);
    out.append(h.name.c_str(), h.name.size() + 1);
    out.append((const char*)data, n);
    cat_set_word(&out[at], (int32_t)(out.size() - at));
}

void cat_put_value_text(std::string& out, const CatValueHead& h, const char* text)
{
    switch (h.flags & 0xFF) {
    case 2: {
        int32_t v = 0;
        if (std::sscanf(text, "%d", &v) != 1) v = 0;
        cat_put_value(out, h, &v, 4);
        break;
    }
    case 3: {
        double v = 0;
        if (std::sscanf(text, "%lf", &v) != 1) v = 0;
        cat_put_value(out, h, &v, 8);
        break;
    }
    default: cat_put_value(out, h, text, std::strlen(text) + 1); break;
    }
}

std::string cat_make_item(int32_t level, int32_t flags, const char* name, const std::string& values)
{
    std::string it;
    int32_t head[3] = {0, level, flags};
    it.append((const char*)head, sizeof head);
    it.append(name, std::strlen(name) + 1);
    it += values;
    int32_t zero = 0;
    it.append((const char*)&zero, 4);
    cat_set_word(&it[0], (int32_t)it.size());
    return it;
}

void cat_buffer_take(CatalogueBuffer* b, const std::string& body, int32_t count)
{
    cat_buffer_free(b);
    cat_buffer_new(b);
    cat_buffer_reserve(b, (int64_t)body.size(), (int64_t)body.size() + CAT_GROW_STEP);
    std::memcpy(b->items, body.data(), body.size());
    b->used = (int32_t)body.size();
    b->count = count;
}
