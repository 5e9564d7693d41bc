// The web build's store back end: the browser's IndexedDB, written from the main thread (the page
// has no threads). indexeddb_preload.js has read every saved key before the program started; here
// each frame's changes become one readwrite transaction, which the browser commits whole or not at
// all, off the page's thread. One transaction is in flight at a time: frames handed over meanwhile
// wait and go together in the next one, and a failed transaction's changes are kept beneath them
// and retried with it, so a later value is never overwritten by an earlier one. A closed tab loses
// at most the frames not yet committed: the one in flight and those waiting behind it, normally
// the last frame or two.
#include <emscripten.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "platform/core/log.h"
#include "platform/prefs/frame_saver.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// clang-format off
EM_JS(int, farm_prefs_opened, (), { return Module['farmPrefs'].db ? 1 : 0; });
EM_JS(char*, farm_prefs_problem, (), {
  var text = Module['farmPrefs'].problem;
  var size = lengthBytesUTF8(text) + 1, out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});
EM_JS(char*, farm_prefs_moved_aside, (), {
  var text = Module['farmPrefs'].movedAside;
  var size = lengthBytesUTF8(text) + 1, out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});
EM_JS(int, farm_prefs_count, (), { return Module['farmPrefs'].records.length; });
EM_JS(char*, farm_prefs_key, (int i), {
  var text = Module['farmPrefs'].records[i].key;
  var size = lengthBytesUTF8(text) + 1, out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});
EM_JS(int, farm_prefs_kind, (int i), { return Module['farmPrefs'].records[i].kind; });
EM_JS(double, farm_prefs_number, (int i), { return Module['farmPrefs'].records[i].value; });
EM_JS(char*, farm_prefs_text, (int i), {
  var text = Module['farmPrefs'].records[i].value;
  var size = lengthBytesUTF8(text) + 1, out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});
EM_JS(void, farm_prefs_forget_loaded, (), { Module['farmPrefs'].records = []; });

// The transaction being put together: its operations, in order, then Send.
EM_JS(void, farm_prefs_begin, (), { Module['farmPrefs'].ops = []; });
EM_JS(void, farm_prefs_clear, (), { Module['farmPrefs'].ops.push({clear: true}); });
EM_JS(void, farm_prefs_put_number, (const char* key, int kind, double value), {
  Module['farmPrefs'].ops.push({key: UTF8ToString(key), record: {kind: kind, value: value}});
});
EM_JS(void, farm_prefs_put_text, (const char* key, const char* value), {
  Module['farmPrefs'].ops.push({key: UTF8ToString(key), record: {kind: 2, value: UTF8ToString(value)}});
});
EM_JS(void, farm_prefs_delete, (const char* key), { Module['farmPrefs'].ops.push({key: UTF8ToString(key)}); });
// Starts the transaction; the browser calls farm_prefs_saved(1 or 0, reason) when it ends.
EM_JS(void, farm_prefs_send, (), {
  var prefs = Module['farmPrefs'], ops = prefs.ops;
  prefs.ops = [];
  var report = function (ok, why) {
    var size = lengthBytesUTF8(why) + 1, text = _malloc(size);
    stringToUTF8(why, text, size);
    _farm_prefs_saved(ok, text);
    _free(text);
  };
  var transaction;
  try {
    transaction = prefs.db.transaction(['prefs'], 'readwrite');
    var store = transaction.objectStore('prefs');
    for (var i = 0; i < ops.length; ++i) {
      var op = ops[i];
      if (op.clear) store.clear();
      else if (op.record) store.put(op.record, op.key);
      else store.delete(op.key);
    }
  } catch (e) {
    if (transaction) try { transaction.abort(); } catch (ignored) {}
    setTimeout(function () { report(0, String(e && e.message || e)); }, 0);
    return;
  }
  transaction.oncomplete = function () { report(1, ""); };
  transaction.onabort = function () { report(0, String(transaction.error && transaction.error.message || 'the transaction was aborted')); };
});
// clang-format on

std::string TakeText(char* text) {
    std::string result(text);
    free(text);
    return result;
}

class IndexedDbSaver;
IndexedDbSaver* g_saver = nullptr;  // the browser's callback finds the open store here

class IndexedDbSaver final : public FrameSaver {
public:
    explicit IndexedDbSaver(std::string name) : name_(std::move(name)) { g_saver = this; }
    // The page has no later moment to save in: what is on its way stays on its way.
    ~IndexedDbSaver() override {
        CommitWaiting();
        if (g_saver == this) g_saver = nullptr;
    }

    void Hand(Changes&& frame) override {
        waiting_.Append(std::move(frame));
        ++frames_waiting_;
        CommitWaiting();
    }
    void WaitIdle() override { CommitWaiting(); }
    std::string LastError() const override { return last_error_; }
    std::uint64_t CommittedFrames() const override { return committed_; }

    void Saved(bool ok, const std::string& reason) {
        if (ok) {
            committed_ += frames_in_flight_;
            if (!last_error_.empty())
                Log::Info("prefs: saving to ", name_, " works again; ", in_flight_.size(), " unsaved change(s) saved");
            last_error_.clear();
        } else {
            // Kept beneath what came since, and retried with the next frame that has changes.
            in_flight_.Append(std::move(waiting_));
            waiting_ = std::move(in_flight_);
            frames_waiting_ += frames_in_flight_;
            std::string text = "prefs: cannot save to " + name_ + " (" + reason + "); " +
                               std::to_string(waiting_.size()) +
                               " change(s) kept in memory only, retried with the next frame's save";
            if (last_error_.empty()) Log::Error(text);
            last_error_ = std::move(text);
        }
        in_flight_ = {};
        frames_in_flight_ = 0;
        sending_ = false;
        if (ok) CommitWaiting();
    }

private:
    void CommitWaiting() {
        if (sending_ || waiting_.empty()) return;
        in_flight_ = std::move(waiting_);
        waiting_ = {};
        frames_in_flight_ = frames_waiting_;
        frames_waiting_ = 0;
        farm_prefs_begin();
        if (in_flight_.delete_all) farm_prefs_clear();
        for (const auto& [key, state] : in_flight_.keys) {
            if (!state) {
                farm_prefs_delete(key.c_str());
            } else if (const auto* number = std::get_if<std::int32_t>(&*state)) {
                farm_prefs_put_number(key.c_str(), static_cast<int>(PrefType::Int), *number);
            } else if (const auto* real = std::get_if<float>(&*state)) {
                farm_prefs_put_number(key.c_str(), static_cast<int>(PrefType::Float), *real);
            } else {
                farm_prefs_put_text(key.c_str(), std::get<std::string>(*state).c_str());
            }
        }
        sending_ = true;
        farm_prefs_send();
    }

    std::string name_;
    Changes waiting_, in_flight_;
    std::uint64_t frames_waiting_ = 0, frames_in_flight_ = 0, committed_ = 0;
    bool sending_ = false;
    std::string last_error_;
};

PrefValue LoadedValue(int i) {
    switch (static_cast<PrefType>(farm_prefs_kind(i))) {
        case PrefType::Int: return static_cast<std::int32_t>(farm_prefs_number(i));
        case PrefType::Float: return static_cast<float>(farm_prefs_number(i));
        case PrefType::String: break;
    }
    return TakeText(farm_prefs_text(i));
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void farm_prefs_saved(int ok, const char* reason) {
    if (g_saver) g_saver->Saved(ok != 0, reason);
}

OpenedStore OpenFrameSaver(const fs::path&, const PrefOptions& options, Cache& cache) {
    OpenedStore opened;
    opened.file = "IndexedDB farmstead/prefs";
    if (!farm_prefs_opened())
        throw PrefStoreError("prefs: cannot open the browser's saved game (" + TakeText(farm_prefs_problem()) + ")");
    if (options.read_only) throw PrefStoreError("prefs: the browser's store cannot be opened read-only");
    const int count = farm_prefs_count();
    for (int i = 0; i < count; ++i) cache.insert_or_assign(TakeText(farm_prefs_key(i)), LoadedValue(i));
    farm_prefs_forget_loaded();
    opened.moved_aside = TakeText(farm_prefs_moved_aside());
    if (!opened.moved_aside.empty())
        Log::Error("prefs: ", opened.file.string(), " was not a readable saved game; moved it to ",
                   opened.moved_aside.string(), " and starting with empty preferences");
    opened.saver = std::make_unique<IndexedDbSaver>(opened.file.string());
    return opened;
}

}  // namespace engine
