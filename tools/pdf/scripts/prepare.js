// Readies the loaded document for paper of the given printable size in CSS pixels: fixes
// the main table's columns and scales a document wider than the paper. Evaluates to
// {widths, width, zoom, hidden} as the document got them. `fixed`, when given, holds these
// values from an earlier load (of sample rows of the whole table): this load then gets
// exactly them, so that every run of the table's rows lays out alike.
(function (w, h, fixed) {
  var d = document.documentElement, b = document.body;
  if (!d || !b) return null;
  var marked = document.querySelector('tbody[data-ramiqo-rows]');
  var hiddenPlaces = null;
  if (fixed && fixed.hidden && marked) forceHidden(marked.parentElement, fixed.hidden);
  else if (marked) hiddenPlaces = hiddenColumns(marked.parentElement);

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
  if (fixed) z = fixed.zoom;
  else if (need > w + 1) z = w / need;
  if (z !== 1) { d.style.zoom = z; d.style.width = (w / z) + 'px'; }

  // The main table: the one with the most rows that repeats a head on every page. Its
  // columns are fixed at the widths the whole table gives them, so that any run of its
  // rows lays out as it does within the whole.
  var tables = document.getElementsByTagName('table'), table = marked ? marked.parentElement : null;
  for (var t = 0; !marked && t < tables.length; ++t) {
    var candidate = tables[t];
    if (candidate.tHead && candidate.tHead.rows.length && candidate.tBodies.length
        && (!table || candidate.rows.length > table.rows.length)) table = candidate;
  }
  var rows = [], widths = null, width = 0;
  if (table) {
    widths = fixed ? fixed.widths : columnWidths(table);
    width = fixed ? fixed.width : table.getBoundingClientRect().width;
    if (widths) fixColumns(table, widths, width);
    else table = null;
  }
  if (table) {
    Array.prototype.forEach.call(table.tBodies, function (group) {
      Array.prototype.forEach.call(group.rows, function (row) {
        if (!row.hasAttribute('data-ramiqo-filler')) rows.push(row);
      });
    });
  }
  window.ramiqoPrintState = {table: table, rows: rows, page: h / z, width: w / z, oldWidth: old};
  return {widths: widths, width: width, zoom: z, hidden: hiddenPlaces};

  // Places of the columns (among the cells of the table's rows) that the document's
  // scripts hid; null when a cell spans columns, so that places are no columns.
  function hiddenColumns(table) {
    var shown = [], count = 0;
    for (var r = 0; r < table.rows.length; ++r) {
      var cells = table.rows[r].cells;
      count = Math.max(count, cells.length);
      for (var c = 0; c < cells.length; ++c) {
        if (cells[c].colSpan !== 1) return null;
        if (getComputedStyle(cells[c]).display !== 'none') shown[c] = true;
      }
    }
    var hidden = [];
    for (var k = 0; k < count; ++k) if (!shown[k]) hidden.push(k);
    return hidden;
  }

  function forceHidden(table, hidden) {
    for (var r = 0; r < table.rows.length; ++r) {
      var cells = table.rows[r].cells;
      for (var c = 0; c < cells.length; ++c) {
        if (cells[c].colSpan !== 1) return;
      }
    }
    var hide = {};
    hidden.forEach(function (k) { hide[k] = true; });
    for (var r = 0; r < table.rows.length; ++r) {
      var cells = table.rows[r].cells;
      for (var c = 0; c < cells.length; ++c) {
        if (hide[c]) cells[c].style.display = 'none';
        else if (cells[c].style.display === 'none') cells[c].style.display = '';
      }
    }
  }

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

  function fixColumns(table, widths, width) {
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
})
