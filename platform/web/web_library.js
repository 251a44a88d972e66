// The browser side of the platform's web services (linked with --js-library): the page's
// local storage, its online flag, its language and its answer to the app leaving.

mergeInto(LibraryManager.library, {
  rb_web_local_get__deps: ['malloc'],
  rb_web_local_get: function(key) {
    var value = null;
    try { value = window.localStorage.getItem(UTF8ToString(key)); } catch (e) {}
    if (value === null) return 0;
    var size = lengthBytesUTF8(value) + 1;
    var ptr = _malloc(size);
    stringToUTF8(value, ptr, size);
    return ptr;
  },
  rb_web_local_set: function(key, value) {
    try {
      window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
      return 1;
    } catch (e) {
      return 0;
    }
  },
  rb_web_online: function() { return navigator.onLine ? 1 : 0; },
  rb_web_language__deps: ['malloc'],
  rb_web_language: function() {
    var value = (typeof navigator !== 'undefined' && navigator.language) || '';
    var size = lengthBytesUTF8(value) + 1;
    var ptr = _malloc(size);
    stringToUTF8(value, ptr, size);
    return ptr;
  },
  rb_web_hide: function() {
    if (Module['onQuit']) Module['onQuit']();
  },
});
