// Runs in the page header and footer before their own scripts: their images are replaced
// by the logo the user chose (an empty text: none), and an image that cannot be loaded
// shows our own logo instead of a broken-image mark.
(function (chosen, fallback) {
  var replaced = function (image) { return image.getAttribute('data-ramiqo-logo') !== null; };
  var use = function (image, source) {
    image.setAttribute('data-ramiqo-logo', '');
    image.src = source;
  };
  document.addEventListener('error', function (event) {
    var image = event.target;
    if (!image || image.tagName !== 'IMG') return;
    // The address that failed is kept, so that the renderer asks for it no more.
    if (image.src !== fallback) { image.setAttribute('data-ramiqo-failed', image.src); use(image, fallback); }
    else image.style.visibility = 'hidden';
  }, true);
  if (chosen === null) return;
  document.addEventListener('DOMContentLoaded', function () {
    Array.prototype.forEach.call(document.images, function (image) {
      if (replaced(image)) return;
      if (chosen === '') { image.setAttribute('data-ramiqo-logo', ''); image.style.visibility = 'hidden'; image.removeAttribute('src'); }
      else use(image, chosen);
    });
  });
})
