// Readies the loaded document for paper of the given printable size in CSS pixels and
// plans its pages. Evaluates to {pages, starts}: starts[i] is the index, among the body
// rows of the document's main table, of the row that opens page i + 1, or -1 where a page
// opens elsewhere. With those, the renderer can print any run of whole pages on its own.
(function (w, h) {
  var d = document.documentElement, b = document.body;
  if (!d || !b) return {pages: 0, starts: []};

  // Print layout costs time for every table cell, also for the cells the document's
  // scripts hid (its empty columns). Hidden cells take no part in the table, so they can
  // go, unless a style rule picks elements by their place among their siblings or could
  // show a cell again over its own style.
  var positional = /:(nth-|first-|last-|only-|empty)|[+~]/;
  var safe = true;
  var check = function (rules) {
    for (var i = 0; safe && i < rules.length; ++i) {
      var r = rules[i];
      if (r.selectorText !== undefined) {
        if (positional.test(r.selectorText) || r.style.getPropertyPriority('display')) safe = false;
      } else if (r.cssRules) check(r.cssRules);
      else if (r.styleSheet) { try { check(r.styleSheet.cssRules); } catch (e) { safe = false; } }
    }
  };
  for (var s = 0; safe && s < document.styleSheets.length; ++s) {
    try { check(document.styleSheets[s].cssRules); } catch (e) { safe = false; }
  }
  if (safe) {
    var hidden = [];
    document.querySelectorAll('td[style], th[style]').forEach(function (c) {
      if (c.style.display === 'none') hidden.push(c);
    });
    hidden.forEach(function (c) { c.remove(); });
  }

  // A document wider than the paper is scaled down as a whole.
  var old = d.style.width, z = 1;
  d.style.width = w + 'px';
  var left = b.getBoundingClientRect().left, right = parseFloat(getComputedStyle(b).marginRight) || 0;
  var need = b.scrollWidth + left + right;
  if (need > w + 1) { z = w / need; d.style.zoom = z; d.style.width = (w / z) + 'px'; }

  // The main table: the one with the most rows that repeats a head on every page. Its
  // columns are fixed at the widths the whole table gives them, so that any run of its
  // rows lays out as it does within the whole.
  var tables = document.getElementsByTagName('table'), table = null;
  for (var t = 0; t < tables.length; ++t) {
    var candidate = tables[t];
    if (candidate.tHead && candidate.tHead.rows.length && candidate.tBodies.length
        && (!table || candidate.rows.length > table.rows.length)) table = candidate;
  }
  var rows = [];
  if (table) {
    var widths = columnWidths(table);
    if (widths) fixColumns(table, widths);
    else table = null;
  }
  if (table) {
    Array.prototype.forEach.call(table.tBodies, function (group) {
      Array.prototype.forEach.call(group.rows, function (row) { rows.push(row); });
    });
  }

  var page = h / z;
  var starts = walkPages(page, table);
  d.style.width = old;
  window.ramiqoPrintState = {table: table, rows: rows, starts: starts};
  return {pages: starts.length, starts: starts};

  // Widths of the columns as the head's last row shows them, or null when that row does
  // not give one cell per column or the table already sets its own columns. Hidden cells
  // (a column the document's script hid, kept for positional styles) hold no column.
  function columnWidths(table) {
    if (table.querySelector('col, colgroup')) return null;
    var head = table.tHead.rows[table.tHead.rows.length - 1], columns = 0;
    Array.prototype.forEach.call(table.rows, function (row) { columns = Math.max(columns, row.cells.length); });
    if (head.cells.length !== columns) return null;
    var widths = [];
    for (var i = 0; i < head.cells.length; ++i) {
      var cell = head.cells[i];
      if (cell.colSpan !== 1) return null;
      if (getComputedStyle(cell).display !== 'none') widths.push(cell.getBoundingClientRect().width);
    }
    return widths;
  }

  function fixColumns(table, widths) {
    var width = table.getBoundingClientRect().width;
    var group = document.createElement('colgroup');
    widths.forEach(function (cellWidth) {
      var col = document.createElement('col');
      col.style.width = cellWidth + 'px';
      group.appendChild(col);
    });
    table.insertBefore(group, table.firstChild);
    table.style.tableLayout = 'fixed';
    table.style.width = width + 'px';
  }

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
