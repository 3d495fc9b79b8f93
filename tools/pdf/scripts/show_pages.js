// Leaves in the document only what prints on the pages of one piece: the main table's
// body rows first (inclusive) to end (exclusive), -1 meaning the table's end, with what
// comes before the table only in the first piece and what follows it only in the last.
// Later pieces start at the top of the paper with the repeated head, as the whole's later
// pages do. Rows are hidden rather than taken out, so that styles that pick rows by their
// place (striped rows) still see every row. Runs after prepare.js, piece after piece.
// opensDocument and closesDocument (both true when not given) say whether the loaded rows
// begin and end the whole table, or are a run of rows from its middle.
(function (first, end, opensDocument, closesDocument) {
  var state = window.ramiqoPrintState, b = document.body;
  if (!state || !state.table) return false;
  var rows = state.rows, table = state.table;
  if (end < 0) end = rows.length;

  var hide = function (row) { row.style.setProperty('display', 'none', 'important'); };
  var show = function (row, i) {
    if (state.ownDisplay[i] === undefined) row.style.removeProperty('display');
    else row.style.display = state.ownDisplay[i];
  };
  if (!state.ownDisplay) {
    // What surrounds the table up to the body, and the rows' own display styles.
    state.ownDisplay = {};
    rows.forEach(function (row, i) {
      if (row.style.display) state.ownDisplay[i] = row.style.display;
      hide(row);
    });
    state.before = [];
    state.after = [];
    for (var n = table; n && n !== b && n.parentNode; n = n.parentNode) {
      for (var p = n.previousSibling; p; p = p.previousSibling) state.before.push({node: p, parent: n.parentNode, next: p.nextSibling});
      for (var a = n.nextSibling; a; a = a.nextSibling) state.after.push({node: a, parent: n.parentNode, next: a.nextSibling});
    }
    state.shown = [0, 0];
  }

  for (var i = state.shown[0]; i < state.shown[1]; ++i) hide(rows[i]);
  var atStart = first === 0 && opensDocument !== false, atEnd = end === rows.length && closesDocument !== false;
  var place = function (list, present) {
    list.forEach(function (item) {
      var node = item.node;
      if (node.nodeType === Node.ELEMENT_NODE) {
        if (item.display === undefined) item.display = node.style.display;
        if (present) node.style.display = item.display;
        else node.style.setProperty('display', 'none', 'important');
      } else if (present && !node.parentNode) {
        item.parent.insertBefore(node, item.next && item.next.parentNode === item.parent ? item.next : null);
      } else if (!present && node.parentNode) {
        node.parentNode.removeChild(node);
      }
    });
  };
  place(state.before.slice().reverse(), atStart);
  place(state.after, atEnd);
  for (var r = first; r < end; ++r) show(rows[r], r);
  state.shown = [first, end];

  // The piece's first row opens its first page by itself.
  if (first < rows.length) rows[first].style.breakBefore = 'auto';
  // Nothing above the table's head on a later piece's first page, and nothing below the
  // last row of a piece that goes on: a margin there would push it onto a page of its own.
  var top = atStart ? '' : '0', bottom = atEnd ? '' : '0';
  for (var e = table; e; e = e.parentElement) {
    e.style.marginTop = top;
    e.style.marginBottom = bottom;
    if (e !== table) {
      e.style.paddingTop = top;
      e.style.borderTopWidth = top;
      e.style.paddingBottom = bottom;
      e.style.borderBottomWidth = bottom;
    }
  }
  return true;
})
