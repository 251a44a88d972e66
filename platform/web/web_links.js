// The browser side of the link handler (linked with --js-library): a web page (the store's
// included) opens in a new tab or window, a mail link is a navigation to it, which the
// browser hands to the mail program and which leaves the page where it is.

mergeInto(LibraryManager.library, {
  // 1 when the browser took it, 0 when it refused (a blocked pop-up).
  rb_web_open_page: function(url) {
    var target = UTF8ToString(url);
    (Module['linksOpened'] = Module['linksOpened'] || []).push(target);
    var opened = null;
    try { opened = window.open(target, '_blank'); } catch (e) { return 0; }
    if (!opened) return 0;
    // The page opened learns nothing of the app's page.
    try { opened.opener = null; } catch (e) {}
    return 1;
  },
  rb_web_open_mail: function(url) {
    var target = UTF8ToString(url);
    (Module['linksOpened'] = Module['linksOpened'] || []).push(target);
    try {
      window.location.href = target;
      return 1;
    } catch (e) {
      return 0;
    }
  },
});
