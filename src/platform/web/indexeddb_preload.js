// The web build's store, part one: before the program starts, reads every saved key from the
// browser's IndexedDB (database "farmstead", object store "prefs", one record per key:
// {kind: 0 int | 1 float | 2 string, value}). indexeddb_frame_saver.cpp takes what this found.
//
// A store holding a record that is not a saved key (another program's data, a damaged browser
// profile) is moved aside whole: its records go, in the same transaction that empties "prefs",
// into the object store "corrupt" under the time they were found, and the game starts fresh.
// Where IndexedDB cannot be opened at all (blocked storage, a private window that refuses it) the
// game starts fresh too and keeps its keys in memory only; `problem` says why.
Module['farmPrefs'] = {db: null, records: [], problem: '', movedAside: ''};
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var prefs = Module['farmPrefs'];
  var kDatabase = 'farmstead', kStore = 'prefs', kCorrupt = 'corrupt';
  addRunDependency('farm-prefs');
  var done = function () { removeRunDependency('farm-prefs'); };
  var fail = function (why) { prefs.problem = why; prefs.db = null; prefs.records = []; done(); };
  var isRecord = function (key, r) {
    if (typeof key !== 'string' || r === null || typeof r !== 'object') return false;
    if (r.kind === 0) return Number.isInteger(r.value) && r.value >= -2147483648 && r.value <= 2147483647;
    if (r.kind === 1) return typeof r.value === 'number';
    if (r.kind === 2) return typeof r.value === 'string';
    return false;
  };
  var request;
  try {
    if (typeof indexedDB === 'undefined') return fail('this browser has no IndexedDB');
    request = indexedDB.open(kDatabase, 1);
  } catch (e) {
    return fail(String(e && e.message || e));
  }
  request.onupgradeneeded = function () {
    var db = request.result;
    if (!db.objectStoreNames.contains(kStore)) db.createObjectStore(kStore);
    if (!db.objectStoreNames.contains(kCorrupt)) db.createObjectStore(kCorrupt);
  };
  request.onerror = function () { fail(String(request.error && request.error.message || 'IndexedDB refused to open')); };
  request.onblocked = function () { fail('another tab holds an older version of the saved game open'); };
  request.onsuccess = function () {
    var db = request.result;
    if (!db.objectStoreNames.contains(kStore) || !db.objectStoreNames.contains(kCorrupt)) {
      db.close();
      return fail('the browser\'s "' + kDatabase + '" database is not a saved game (it has no "' + kStore + '" store)');
    }
    var read = db.transaction([kStore], 'readonly').objectStore(kStore);
    var keys = read.getAllKeys(), values = read.getAll();
    values.onerror = keys.onerror = function () { db.close(); fail('cannot read the saved game: ' + String(values.error || keys.error)); };
    values.onsuccess = function () {
      var records = [], unreadable = false;
      for (var i = 0; i < keys.result.length; ++i) {
        if (!isRecord(keys.result[i], values.result[i])) unreadable = true;
        records.push({key: keys.result[i], kind: values.result[i] && values.result[i].kind, value: values.result[i] && values.result[i].value});
      }
      prefs.db = db;
      db.onversionchange = function () { db.close(); };
      if (!unreadable) {
        prefs.records = records;
        return done();
      }
      var movedAt = new Date().toISOString();
      var move = db.transaction([kStore, kCorrupt], 'readwrite');
      move.objectStore(kCorrupt).put({keys: keys.result, values: values.result}, movedAt);
      move.objectStore(kStore).clear();
      move.oncomplete = function () { prefs.movedAside = kCorrupt + '/' + movedAt; done(); };
      move.onabort = move.onerror = function () { db.close(); fail('cannot move the unreadable saved game aside: ' + String(move.error)); };
    };
  };
});

// The stand-ins of the outside services keep small files in the data directory (the consent
// answer, the analytics event log; platform/services/service_files.h). In the page that directory
// is /data on the browser's IDBFS: loaded before the program starts, written back every two
// seconds and when the page is hidden, so a reload keeps the player's consent answer.
Module['preRun'].push(function () {
  var kDataDir = '/data';
  FS.mkdir(kDataDir);
  FS.mount(IDBFS, {}, kDataDir);
  addRunDependency('farm-data-dir');
  FS.syncfs(true, function (error) {
    if (error) console.warn('the data directory could not be loaded: ' + error);
    removeRunDependency('farm-data-dir');
    var syncing = false;
    var save = function () {
      if (syncing) return;
      syncing = true;
      FS.syncfs(false, function (error) {
        syncing = false;
        if (error) console.warn('the data directory could not be saved: ' + error);
      });
    };
    setInterval(save, 2000);
    document.addEventListener('visibilitychange', function () { if (document.hidden) save(); });
    window.addEventListener('pagehide', save);
  });
});
