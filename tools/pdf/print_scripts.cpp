#include "pdf/print_scripts.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace ramiqo::pdf {

namespace {

// Where the head part keeps what undoes it.
const char* const kUndoKey = "'__ramiqoPdfPart'";

// Helpers shared by the scripts below.
const char* const kHelpers = R"js(
  // Pages as print layout makes them: a table row that would cross the end of a page
  // moves to the next one, below a repeat of its table's head (not repeated when taller
  // than a quarter of the page). Rows moved below a repeated head go into starts.
  var walkPages = function(page, starts) {
    var d = document.documentElement, pages = 1, top = 0, slack = 0.5;
    var rows = document.querySelectorAll('tr');
    for (var i = 0; i < rows.length; ++i) {
      var row = rows[i];
      if (row.parentElement && row.parentElement.closest('thead, tfoot, tr')) continue;
      var box = row.getBoundingClientRect();
      if (box.height <= 0) continue;
      while (box.top >= top + page) { ++pages; top += page; }
      if (box.bottom > top + page + slack && box.height <= page) {
        ++pages;
        var table = row.closest('table'), head = table && table.tHead;
        var repeat = head ? head.getBoundingClientRect().height : 0;
        top = box.top - (repeat <= page / 4 ? repeat : 0);
        if (starts && repeat > 0 && repeat <= page / 4) starts.push({page: pages, row: row});
      }
    }
    var end = Math.max(d.scrollHeight, d.getBoundingClientRect().bottom);
    while (end > top + page + slack) { ++pages; top += page; }
    return pages;
  };
  var hashText = function(hash, text) {
    for (var i = 0; i < text.length; ++i) hash = (Math.imul(hash, 31) + text.charCodeAt(i)) | 0;
    return hash;
  };
  // The style sheets as the browser holds them, rules added by scripts included.
  var styleHash = function() {
    var hash = 0;
    for (var s = 0; s < document.styleSheets.length; ++s) {
      try {
        var rules = document.styleSheets[s].cssRules;
        for (var i = 0; i < rules.length; ++i) hash = hashText(hash, rules[i].cssText);
      } catch (e) { hash = hashText(hash, '!'); }
    }
    return hash;
  };
  // Where the columns of a table sit, as its head rows show them.
  var columnGeometry = function(table) {
    var t = table.getBoundingClientRect(), g = [Math.round(t.width * 100) / 100];
    Array.prototype.forEach.call(table.tHead.rows, function(row){
      Array.prototype.forEach.call(row.cells, function(cell){
        var r = cell.getBoundingClientRect();
        g.push(Math.round((r.left - t.left) * 100) / 100, Math.round(r.width * 100) / 100);
      });
    });
    return g;
  };
)js";

// The body of FitToPaperScript; %1 width, %2 height, %3 whether to plan a split, %4 the
// fewest pages worth splitting.
const char* const kFitToPaper = R"js(
(function(w, h, planSplit, minimumPages){
  var d = document.documentElement, b = document.body;
  if (!d || !b) return {pages: 0};
%5
  // Print layout costs time for every table cell, also for the cells the document's
  // scripts hid (its empty columns). Hidden cells take no part in the table, so they can
  // go, unless a style rule picks elements by their place among their siblings or could
  // show a cell again over its own style.
  var positional = /:(nth-|first-|last-|only-|empty)|[+~]/;
  var safe = true;
  var check = function(rules){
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
    document.querySelectorAll('td[style], th[style]').forEach(function(c){
      if (c.style.display === 'none') hidden.push(c);
    });
    hidden.forEach(function(c){ c.remove(); });
  }

  var old = d.style.width, z = 1;
  d.style.width = w + 'px';
  var left = b.getBoundingClientRect().left, right = parseFloat(getComputedStyle(b).marginRight) || 0;
  var need = b.scrollWidth + left + right;
  if (need > w + 1) { z = w / need; d.style.zoom = z; d.style.width = (w / z) + 'px'; }

  var page = h / z, starts = planSplit ? [] : null;
  var pages = walkPages(page, starts);
  var answer = {pages: pages};
  if (planSplit) {
    var plan = pages < minimumPages ? 'too few pages' : planCut(safe, starts, pages, page, parseFloat(d.style.width));
    if (typeof plan === 'string') answer.why = plan; else answer.plan = plan;
  }
  d.style.width = old;
  return answer;

  // A cut through the document's one long table at the start of a page near the middle.
  // Each part keeps the table's head and gets copies of the rows that hold each column's
  // widest cells, out of sight, so that its columns come out as wide as the whole's:
  // print layout measures text a little otherwise than the screen, so widths cannot be
  // taken from here, but the same cells give the same widths.
  function planCut(safe, starts, pages, page, width) {
    if (!safe) return 'cells kept for positional styles';
    if (document.contentType !== 'text/html') return 'no HTML document';
    if (document.adoptedStyleSheets && document.adoptedStyleSheets.length) return 'styles';
    var tables = document.getElementsByTagName('table'), table = null, index = -1;
    for (var i = 0; i < tables.length; ++i)
      if (!table || tables[i].rows.length > table.rows.length) { table = tables[i]; index = i; }
    if (!table || table.parentElement !== b) return 'no table in the body';
    var shows = function(n, allowed) {
      if (n.nodeType === Node.TEXT_NODE) return /\S/.test(n.data);
      return n.nodeType === Node.ELEMENT_NODE && !allowed.test(n.tagName);
    };
    for (var n = b.firstChild; n; n = n.nextSibling)
      if (n !== table && shows(n, /^(SCRIPT|NOSCRIPT|STYLE|LINK|META|TEMPLATE)$/)) return 'more than the table';
    var head = table.tHead, heads = 0;
    for (var n = table.firstChild; n; n = n.nextSibling) {
      if (shows(n, /^(THEAD|TBODY)$/)) return 'table shape';
      heads += n.tagName === 'THEAD';
    }
    if (!head || heads !== 1 || table.firstElementChild !== head || !head.rows.length
        || head.getBoundingClientRect().height > page / 4)
      return 'no repeated head';
    if (table.querySelector('table, [colspan], [rowspan], [width], [style*="width"]')) return 'cell sizes';
    if (document.querySelector('iframe, frame, object, embed, canvas, video, audio, input, textarea, select, button,'
                               + ' body [style*="break"], body [style*="counter"], body [style*="position"],'
                               + ' body [style*="float"], body [style*="column"], body [style*="zoom"]'))
      return 'content';
    // Parts print from markup, which leaves out what only scripts hold.
    if (Array.prototype.some.call(document.querySelectorAll('*'), function(e){ return e.shadowRoot; }))
      return 'content';
    // What makes print layout break pages otherwise than the walk assumes, or lays out the
    // parts otherwise than the whole.
    var risky = /break-|orphans|widows|counter|fixed|absolute|float|column|zoom/i, unsafe = false;
    var media = function(m){ return m && m.mediaText && !/^\s*all\s*$/i.test(m.mediaText); };
    var checkRules = function(rules){
      for (var i = 0; !unsafe && i < rules.length; ++i) {
        var r = rules[i];
        if (r.type === CSSRule.PAGE_RULE || media(r.media) || (r.style && risky.test(r.style.cssText))) unsafe = true;
        else if (r.cssRules) checkRules(r.cssRules);
        else if (r.styleSheet) { try { checkRules(r.styleSheet.cssRules); } catch (e) { unsafe = true; } }
      }
    };
    for (var s = 0; !unsafe && s < document.styleSheets.length; ++s) {
      try { unsafe = media(document.styleSheets[s].media); checkRules(document.styleSheets[s].cssRules); }
      catch (e) { unsafe = true; }
    }
    if (unsafe) return 'styles';

    var target = (pages + 1) / 2, best = null;
    starts.forEach(function(s){
      var group = s.row.parentElement;
      if (s.page < 2 || !group || group.tagName !== 'TBODY' || group.parentElement !== table) return;
      if (!best || Math.abs(s.page - target) < Math.abs(best.page - target)) best = s;
    });
    if (!best) return 'no page start';

    // Each column's widest cells. Near-ties count too: print may rank them otherwise.
    // Cells alike in look and in the shape of their text are alike in width, as digits
    // are of one width in the usual fonts; one of each is measured.
    var rows = table.rows, first = head.rows.length, columns = 0;
    Array.prototype.forEach.call(head.rows, function(r){ columns = Math.max(columns, r.cells.length); });
    var range = document.createRange(), extras = new Map(), shapes = new Set(), widest = [], seen = [];
    for (var i = first; i < rows.length; ++i) {
      var row = rows[i], cells = row.cells;
      if (cells.length > columns) return 'row wider than the head';
      var rowLook = row.className || row.hasAttribute('style')
                  ? row.className + '\u0001' + (row.getAttribute('style') || '') : '';
      for (var j = 0; j < cells.length; ++j) {
        var cell = cells[j];
        var look = rowLook + '\u0001' + j + '\u0001' + cell.tagName + '\u0001' + cell.className
                 + '\u0001' + (cell.getAttribute('style') || '');
        var shape = look + '\u0001' + cell.innerHTML.replace(/[0-9]/g, '0');
        if (shapes.has(shape)) continue;
        shapes.add(shape);
        var extra = extras.get(look);
        if (extra === undefined) {
          var cs = getComputedStyle(cell);
          extra = parseFloat(cs.paddingLeft) + parseFloat(cs.paddingRight)
                + parseFloat(cs.borderLeftWidth) + parseFloat(cs.borderRightWidth);
          extras.set(look, extra);
        }
        range.selectNodeContents(cell);
        var size = range.getBoundingClientRect().width + extra;
        if (!(size <= widest[j])) widest[j] = size;
        (seen[j] = seen[j] || []).push([size, i]);
      }
    }
    var floor = function(m){ return m - Math.max(3, m * 0.03); };
    // Print layout measures text a little wider than the screen. A table that only just
    // fits here may wrap text on paper, which moves the page breaks away from the walk's;
    // it must leave room to spare.
    var bs = getComputedStyle(b);
    var room = b.getBoundingClientRect().width - parseFloat(bs.paddingLeft) - parseFloat(bs.paddingRight)
             - parseFloat(bs.borderLeftWidth) - parseFloat(bs.borderRightWidth);
    if (table.getBoundingClientRect().width * 1.03 + 4 > room) return 'table fills the page';
    var geometry = columnGeometry(table);

    var witnesses = [];
    seen.forEach(function(list, j){
      var least = floor(widest[j]);
      list.filter(function(x){ return x[0] >= least; })
          .sort(function(x, y){ return y[0] - x[0] || x[1] - y[1]; })
          .slice(0, 16)
          .forEach(function(x){ if (witnesses.indexOf(x[1]) < 0) witnesses.push(x[1]); });
    });
    witnesses.sort(function(x, y){ return x - y; });

    return {table: index, rows: rows.length, cut: best.row.rowIndex, page: best.page, pages: pages,
            pageHeight: page, width: width, witnesses: witnesses, geometry: geometry, styles: styleHash()};
  }
})(%1, %2, %3, %4))js";

// Copies of the plan's witness rows in a row group of their own, out of sight, and the
// check that a part lays out as its pages of the whole.
const char* const kParts = R"js(
  var witnessGroup = function(rows, plan) {
    var group = document.createElement('tbody');
    group.setAttribute('style', 'visibility: collapse !important');
    plan.witnesses.forEach(function(i){
      var copy = rows[i].cloneNode(true);
      copy.removeAttribute('id');
      copy.querySelectorAll('[id]').forEach(function(e){ e.removeAttribute('id'); });
      var own = copy.getAttribute('style');
      copy.setAttribute('style', (own === null ? '' : own + '; ') + 'visibility: collapse !important');
      group.appendChild(copy);
    });
    return group;
  };
  var checkPart = function(table, witnesses, plan, expected) {
    if (witnesses.getBoundingClientRect().height > 0.01) return 'witnesses take room';
    var geometry = columnGeometry(table);
    if (geometry.length !== plan.geometry.length
        || geometry.some(function(v, i){ return Math.abs(v - plan.geometry[i]) > 0.011; }))
      return 'columns ' + JSON.stringify(geometry) + ' for ' + JSON.stringify(plan.geometry);
    var pages = walkPages(plan.pageHeight, null);
    if (pages !== expected) return 'pages ' + pages + ' for ' + expected;
    return {pages: pages};
  };
)js";

// The body of HeadPartScript; %1 the plan, %2 the undo key, %3 the helpers.
const char* const kHeadPart = R"js(
(function(plan, key){
  var d = document.documentElement, b = document.body;
%3
  var table = document.getElementsByTagName('table')[plan.table];
  if (!b || !table || table.rows.length !== plan.rows || !table.tHead) return 'document changed';
  var rows = table.rows, cut = rows[plan.cut], head = table.tHead, group = cut.parentElement;
  var changes = [];
  var remove = function(n){ changes.push({node: n, parent: n.parentNode, next: n.nextSibling}); n.parentNode.removeChild(n); };
  var addStyle = function(e, text){
    var own = e.getAttribute('style');
    changes.push({element: e, style: own});
    e.setAttribute('style', own === null ? text : own + '; ' + text);
  };
  var old = d.style.width;
  var undo = function(){
    for (var i = changes.length - 1; i >= 0; --i) {
      var c = changes[i];
      if (c.element) { if (c.style === null) c.element.removeAttribute('style'); else c.element.setAttribute('style', c.style); }
      else if (c.parent) c.parent.insertBefore(c.node, c.next);
      else c.node.remove();
    }
    d.style.width = old;
  };

  var witnesses = witnessGroup(rows, plan);
  while (group.lastChild !== cut) remove(group.lastChild);
  remove(cut);
  while (group.nextSibling) remove(group.nextSibling);
  // Nothing may follow the last row onto a page of its own.
  addStyle(b, 'margin-bottom: 0 !important; padding-bottom: 0 !important; border-bottom-width: 0 !important');
  addStyle(table, 'margin-bottom: 0 !important');
  // Ahead of the rows: out of sight as they are, rows at the end of a page would still
  // carry the repeated head onto a page of its own.
  var first = head.nextSibling;
  while (first && first.tagName !== 'TBODY') first = first.nextSibling;
  table.insertBefore(witnesses, first);
  changes.push({node: witnesses});

  d.style.width = plan.width + 'px';
  var answer = checkPart(table, witnesses, plan, plan.page - 1);
  if (typeof answer === 'string') undo();
  else { d.style.width = old; window[key] = undo; }
  return answer;
})(%1, %2))js";

// The body of TailMarkupScript; %1 the plan, %2 the helpers.
const char* const kTailMarkup = R"js(
(function(plan){
  var d = document.documentElement, b = document.body, t = document.doctype;
%2
  var table = document.getElementsByTagName('table')[plan.table];
  if (!b || !table || table.rows.length !== plan.rows || !table.tHead) return '';
  var rows = table.rows, cut = rows[plan.cut], head = table.tHead, group = cut.parentElement;
  // The head, the witnesses, and the rows from the cut on.
  var tableCopy = table.cloneNode(false);
  tableCopy.appendChild(head.cloneNode(true));
  tableCopy.appendChild(witnessGroup(rows, plan));
  var groupCopy = group.cloneNode(false);
  for (var n = cut; n; n = n.nextSibling) groupCopy.appendChild(n.cloneNode(true));
  tableCopy.appendChild(groupCopy);
  for (var n = group.nextSibling; n; n = n.nextSibling) tableCopy.appendChild(n.cloneNode(true));
  var bodyCopy = b.cloneNode(false);
  for (var n = b.firstChild; n; n = n.nextSibling) bodyCopy.appendChild(n === table ? tableCopy : n.cloneNode(true));
  var copy = d.cloneNode(false);
  for (var n = d.firstChild; n; n = n.nextSibling) copy.appendChild(n === b ? bodyCopy : n.cloneNode(true));

  // It loads elsewhere with scripts off: no scripts, resources found from the document's
  // own address, text in UTF-8.
  copy.querySelectorAll('script, noscript, meta[charset], meta[http-equiv], base').forEach(function(n){ n.remove(); });
  var headCopy = copy.querySelector('head');
  if (!headCopy) return '';
  var base = document.createElement('base');
  base.setAttribute('href', document.baseURI);
  headCopy.insertBefore(base, headCopy.firstChild);
  var charset = document.createElement('meta');
  charset.setAttribute('charset', 'utf-8');
  headCopy.insertBefore(charset, headCopy.firstChild);
  var doctype = '';
  if (t)
    doctype = '<!DOCTYPE ' + t.name + (t.publicId ? ' PUBLIC "' + t.publicId + '"' : (t.systemId ? ' SYSTEM' : ''))
            + (t.systemId ? ' "' + t.systemId + '"' : '') + '>\n';
  return doctype + copy.outerHTML;
})(%1))js";

// The body of LoadedTailScript; %1 the plan, %2 the helpers.
const char* const kLoadedTail = R"js(
(function(plan){
  var d = document.documentElement, b = document.body, table = document.querySelector('body > table');
%2
  if (!b || !table || !table.tHead || !table.tBodies.length) return 'no table';
  if (styleHash() !== plan.styles) return 'styles differ';
  var addStyle = function(e, text){
    var own = e.getAttribute('style');
    e.setAttribute('style', own === null ? text : own + '; ' + text);
  };
  var old = d.style.width;
  d.style.width = plan.width + 'px';
  // The part's first page must look like a later page of the whole, where the repeated
  // head sits as if the table began at the top of the page.
  addStyle(b, 'margin-top: 0 !important; padding-top: 0 !important; border-top-width: 0 !important');
  addStyle(table, 'margin-top: 0 !important');
  var top = table.getBoundingClientRect().top;
  if (Math.abs(top) > 0.005) {
    addStyle(d, 'margin-top: ' + (-top) + 'px !important');
    var moved = table.getBoundingClientRect().top;
    // The root's own zoom scales its margin.
    if (Math.abs(moved) > 0.005 && moved !== top)
      addStyle(d, 'margin-top: ' + (-top * top / (top - moved)) + 'px !important');
  }
  top = table.getBoundingClientRect().top;
  var answer = Math.abs(top) > 0.01 ? 'table at ' + top
             : checkPart(table, table.tBodies[0], plan, plan.pages - plan.page + 1);
  d.style.width = old;
  return answer;
})(%1))js";

QString PlanJson(const QVariantMap& plan)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(plan)).toJson(QJsonDocument::Compact));
}

QString Helpers()
{
    return QString::fromUtf8(kHelpers) + QString::fromUtf8(kParts);
}

}  // namespace

QString FitToPaperScript(double widthPx, double heightPx, bool planSplit, int minimumPages)
{
    return QString::fromUtf8(kFitToPaper)
        .arg(widthPx, 0, 'f', 2)
        .arg(heightPx, 0, 'f', 2)
        .arg(planSplit ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(minimumPages)
        .arg(QString::fromUtf8(kHelpers));
}

QString HeadPartScript(const QVariantMap& plan)
{
    return QString::fromUtf8(kHeadPart).arg(PlanJson(plan), QString::fromLatin1(kUndoKey), Helpers());
}

QString WholeAgainScript()
{
    return QStringLiteral("(function(key){ var undo = window[key]; delete window[key]; if (undo) undo(); return !!undo; })(%1)")
        .arg(QString::fromLatin1(kUndoKey));
}

QString TailMarkupScript(const QVariantMap& plan)
{
    return QString::fromUtf8(kTailMarkup).arg(PlanJson(plan), Helpers());
}

QString LoadedTailScript(const QVariantMap& plan)
{
    return QString::fromUtf8(kLoadedTail).arg(PlanJson(plan), Helpers());
}

}  // namespace ramiqo::pdf
