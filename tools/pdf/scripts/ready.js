// Tells the renderer, through the console, once the document's own start-up work is done:
// the load event has passed and the ready handlers of its script library have run. The
// message goes out a moment later so that work those handlers queued gets its turn too.
(function (signal, settleMs) {
  var told = false;
  var tell = function () {
    if (told) return;
    told = true;
    setTimeout(function () { console.info(signal); }, settleMs);
  };
  var afterLibrary = function () {
    if (window.jQuery && typeof window.jQuery === 'function' && window.jQuery.fn) window.jQuery(tell);
    else tell();
  };
  if (document.readyState === 'complete') afterLibrary();
  else window.addEventListener('load', afterLibrary);
})
