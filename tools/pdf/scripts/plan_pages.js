// Plans the pages of the document readied by prepare.js, as it stands now (show_pages.js
// may have left out what comes before or after the main table). Evaluates to {pages,
// starts}: starts[i] is the index, among the body rows of the main table, of the row that
// opens page i + 1, or -1 where a page opens elsewhere. With those, the renderer can print
// any run of whole pages on its own.
(function () {
  var state = window.ramiqoPrintState, d = document.documentElement;
  if (!state) return {pages: 0, starts: []};
  d.style.width = state.width + 'px';
  var starts = walkPages(state.page, state.table);
  d.style.width = state.oldWidth;
  state.starts = starts;
  return {pages: starts.length, starts: starts};

  // Pages as print layout makes them: a table row that would cross the end of a page
  // moves to the next one, below a repeat of its table's head (not repeated when taller
  // than a quarter of the page). The row that opens each page of the main table is made
  // to open it on paper too.
  function walkPages(page, main) {
    var pages = 1, top = 0, slack = 0.5, starts = [-1], index = -1;
    var all = document.querySelectorAll('tr');
    for (var i = 0; i < all.length; ++i) {
      var row = all[i];
      if (row.parentElement && row.parentElement.closest('thead, tfoot, tr')) continue;
      if (row.hasAttribute('data-ramiqo-filler')) continue;
      var group = row.parentElement, ofMain = main && group && group.tagName === 'TBODY' && group.parentElement === main;
      if (ofMain) ++index;
      var box = row.getBoundingClientRect();
      if (box.height <= 0) continue;
      var opened = false;
      while (box.top >= top + page) { ++pages; top += page; starts.push(-1); opened = true; }
      if (box.bottom > top + page + slack && box.height <= page) {
        ++pages;
        var table = row.closest('table'), head = table && table.tHead;
        var repeat = head ? head.getBoundingClientRect().height : 0;
        top = box.top - (repeat <= page / 4 ? repeat : 0);
        starts.push(-1);
        opened = true;
      }
      if (opened && ofMain) {
        starts[starts.length - 1] = index;
        row.style.breakBefore = 'page';
      }
    }
    var end = Math.max(d.scrollHeight, d.getBoundingClientRect().bottom);
    while (end > top + page + slack) { ++pages; top += page; starts.push(-1); }
    return starts;
  }
})
