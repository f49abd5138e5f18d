// Memory tracker. Every block carries a small header in front of it that holds
// the size asked for, so that the counters stay exact without memory checking.
// With memory checking a table of live blocks catches double allocation and
// the release of unknown blocks, traces every step and lists what is left.
#include "diag/memory.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "shell/debuglog.h"
#include "shell/flags.h"
#include "shell/hooks.h"
#include "shell/trace.h"

namespace {

struct alignas(alignof(std::max_align_t)) Header {
    std::size_t size;
};
constexpr std::size_t HEADER_SIZE = sizeof(Header);

struct Entry {
    void* address = nullptr;
    std::size_t size = 0;
};

struct Tracker {
    std::uint32_t total = 0;
    std::uint16_t blocks = 0;
    // The block table lives outside the tracker (plain standard allocation).
    std::vector<Entry> table;
    // Set once the end-of-run report has freed the table: from then on blocks
    // are handled as without memory checking.
    bool table_gone = false;
};

// The tracker outlives every static object that still frees tracked memory
// while the program ends, so it is built once and never destroyed.
Tracker& tracker() {
    alignas(Tracker) static unsigned char storage[sizeof(Tracker)];
    static Tracker* t = new (storage) Tracker();
    return *t;
}

bool checking() { return mmi_run_flags().memory_checking != 0 && !tracker().table_gone; }

Header* header_of(void* address) {
    return reinterpret_cast<Header*>(static_cast<unsigned char*>(address) - HEADER_SIZE);
}

void* user_of(void* raw) { return static_cast<unsigned char*>(raw) + HEADER_SIZE; }

// The memory trace: to the debug log with logging on, on the top line with a
// key wait when memory debugging is on.
void memory_trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
void memory_trace(const char* format, ...) {
    RunFlags& flags = mmi_run_flags();
    if (!flags.memory_debugging && !flags.debug_logging) return;
    char line[1200];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(line, sizeof line, format, ap);
    va_end(ap);
    if (flags.debug_logging) mmi_log("%s: MEMORY LOG: %s", mmi_get_module_name().c_str(), line);
    if (flags.memory_debugging) {
        // The wait itself must not be traced.
        flags.memory_debugging = 0;
        std::string shown = mmi_get_module_name() + ": " + line;
        const ShellHooks& hooks = mmi_shell_hooks();
        if (hooks.top_line_prompt) hooks.top_line_prompt(shown, -1);
        if (hooks.box_key) hooks.box_key();
        if (hooks.restore_top_line) hooks.restore_top_line();
        flags.memory_debugging = 1;
    }
}

void trace_step(const char* word, std::size_t index, void* address, std::size_t size) {
    std::size_t indent = index < 511 ? index : 511;
    std::string blanks(indent, ' ');
    memory_trace("%s%s %d: %p 0x%X (%lu)",
                 blanks.c_str(),
                 word,
                 static_cast<int>(index),
                 address,
                 static_cast<unsigned>(size),
                 static_cast<unsigned long>(tracker().total));
}

int find_entry(void* address) {
    auto& table = tracker().table;
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].address == address) return static_cast<int>(i);
    return -1;
}

void record_block(void* address, std::size_t size) {
    Tracker& t = tracker();
    if (checking()) {
        if (find_entry(address) >= 0) {
            mmi_report_internal_error("Already allocated %p", address);
        } else {
            int free_index = find_entry(nullptr);
            if (free_index < 0) {
                try {
                    t.table.push_back(Entry{});
                } catch (const std::bad_alloc&) {
                    mmi_report_internal_error("Not enough memory for the list");
                    mmi_report_system_error(1, 1, 20);
                    return;
                }
                free_index = static_cast<int>(t.table.size() - 1);
            }
            t.table[free_index] = Entry{address, size};
            t.total += static_cast<std::uint32_t>(size);
            t.blocks += 1;
            trace_step("GRAB", static_cast<std::size_t>(free_index), address, size);
            return;
        }
    }
    t.total += static_cast<std::uint32_t>(size);
    t.blocks += 1;
}

// Forgets a block. Returns false (counters unchanged) when memory checking
// does not know the block.
bool release_record(void* address) {
    Tracker& t = tracker();
    if (checking()) {
        int index = find_entry(address);
        if (index < 0) {
            mmi_report_internal_error("Cannot find block %p to remove", address);
            return false;
        }
        Entry& e = t.table[static_cast<std::size_t>(index)];
        t.total -= static_cast<std::uint32_t>(e.size);
        trace_step("FREE", static_cast<std::size_t>(index), address, e.size);
        e = Entry{};
    } else {
        t.total -= static_cast<std::uint32_t>(header_of(address)->size);
    }
    t.blocks -= 1;
    return true;
}

}  // namespace

int mmi_memory_allocate(std::size_t size, void** address) {
    *address = nullptr;
    void* raw = size <= SIZE_MAX - HEADER_SIZE ? std::calloc(1, HEADER_SIZE + size) : nullptr;
    if (!raw) {
        memory_trace("mmi_memory_allocate: OUT OF MEMORY: Attempt to allocate %d bytes", static_cast<int>(size));
        mmi_report_system_error(1, 1, 21);
        return 1;
    }
    static_cast<Header*>(raw)->size = size;
    *address = user_of(raw);
    record_block(*address, size);
    return 0;
}

int mmi_memory_reallocate(std::size_t size, void** address) {
    if (*address == nullptr) return mmi_memory_allocate(size, address);
    void* old = *address;
    // A block the tracker does not know is left alone: resizing it would
    // touch memory that is not ours.
    if (!release_record(old)) return 1;
    std::size_t old_size = header_of(old)->size;
    void* raw = size <= SIZE_MAX - HEADER_SIZE ? std::realloc(header_of(old), HEADER_SIZE + size) : nullptr;
    if (!raw) {
        memory_trace("mmi_memory_reallocate: OUT OF MEMORY: Attempt to reallocate %d bytes", static_cast<int>(size));
        mmi_report_system_error(1, 1, 22);
        // Still ours: account for it again so the counters stay true.
        record_block(old, old_size);
        return 1;
    }
    static_cast<Header*>(raw)->size = size;
    if (size > old_size) std::memset(static_cast<unsigned char*>(user_of(raw)) + old_size, 0, size - old_size);
    *address = user_of(raw);
    record_block(*address, size);
    return 0;
}

void mmi_memory_free(void* address) {
    if (!address) return;
    if (checking() && find_entry(address) < 0) {
        mmi_report_internal_error("mmi_memory_free: Attempt to free un-allocated memory - %p", address);
        return;
    }
    if (release_record(address)) std::free(header_of(address));
}

void mmi_memory_free_and_clear(void** address) {
    if (!address) return;
    mmi_memory_free(*address);
    *address = nullptr;
}

std::uint32_t mmi_memory_total() { return tracker().total; }

std::uint16_t mmi_memory_blocks() { return tracker().blocks; }

void mmi_memory_reset() {
    Tracker& t = tracker();
    t.total = 0;
    t.blocks = 0;
    std::vector<Entry>().swap(t.table);
    t.table_gone = false;
}

void mmi_memory_report() {
    if (!checking()) return;
    Tracker& t = tracker();
    long sum = 0;
    for (std::size_t i = 0; i < t.table.size(); ++i) {
        const Entry& e = t.table[i];
        if (!e.address) continue;
        mmi_log("%3d: %p %d", static_cast<int>(i), e.address, static_cast<int>(e.size));
        sum += static_cast<long>(e.size);
    }
    mmi_log("\n%ld (0x%lx) bytes left allocated\n", sum, static_cast<unsigned long>(sum));
    std::vector<Entry>().swap(t.table);
    t.table_gone = true;
}
