// The bundled script library, started on first use of "jQuery" or "$". It cannot start at
// document creation: it needs the document element, which does not exist yet. A copy that
// does arrive from elsewhere replaces it through the setter.
(function () {
  var names = ['jQuery', '$'];
  var clear = function () { names.forEach(function (n) { delete window[n]; }); };
  var start = function () {
    clear();
    (function () {
/*LIBRARY*/
    }).call(window);
  };
  names.forEach(function (name) {
    Object.defineProperty(window, name, {
      configurable: true,
      get: function () { start(); return window[name]; },
      set: function (value) { clear(); window[name] = value; }
    });
  });
})();
