// The class's input: a spreadsheet's cells pasted, a file opened or dropped
// on the section, or the small grid typed into. Each hands its bytes, as
// they are, to use(bytes, name, kind), kind being 'text', 'file' or 'grid';
// the interface finds their encoding and separator.
'use strict';

function watchClassInput(section, use) {
  const $ = (id) => document.getElementById(id);
  const encoder = new TextEncoder();

  $('class-text').addEventListener('input', () => {
    const text = $('class-text').value;
    if (text.trim() !== '') use(encoder.encode(text), '', 'text');
  });
  async function open(file) {
    use(new Uint8Array(await file.arrayBuffer()), file.name, 'file');
  }
  $('class-file').addEventListener('change', () => {
    if ($('class-file').files.length) open($('class-file').files[0]);
  });
  section.addEventListener('dragover', (event) => {
    event.preventDefault();
    section.classList.add('dropping');
  });
  section.addEventListener('dragleave', () => section.classList.remove('dropping'));
  section.addEventListener('drop', (event) => {
    event.preventDefault();
    section.classList.remove('dropping');
    if (event.dataTransfer.files.length) open(event.dataTransfer.files[0]);
  });

  // The small grid: a header row and a few students, read as tab-separated
  // text, a cell quoted where it holds a tab, a line break or a quote.
  const grid = [['名前', '国語', '数学'], ['', '', ''], ['', '', ''], ['', '', ''], ['', '', '']];
  const quoted = (cell) => (/[\t\r\n"]/.test(cell) ? `"${cell.replace(/"/g, '""')}"` : cell);
  function readGrid() {
    const rows = grid.filter((row, r) => r === 0 || row.some((cell) => cell.trim() !== ''));
    use(encoder.encode(rows.map((row) => row.map(quoted).join('\t') + '\n').join('')), '',
      'grid');
  }
  function drawGrid() {
    const body = $('class-grid').querySelector('tbody');
    body.textContent = '';
    grid.forEach((row, r) => {
      const tr = document.createElement('tr');
      row.forEach((value, c) => {
        const cell = document.createElement('td');
        const field = document.createElement('input');
        field.value = value;
        field.setAttribute('aria-label', r === 0 ? `見出し ${c + 1} 列目` : `${r} 行目 ${c + 1} 列目`);
        field.addEventListener('input', () => {
          grid[r][c] = field.value;
          readGrid();
        });
        cell.appendChild(field);
        tr.appendChild(cell);
      });
      body.appendChild(tr);
    });
  }
  $('grid-add-row').addEventListener('click', () => {
    grid.push(grid[0].map(() => ''));
    drawGrid();
  });
  $('grid-add-column').addEventListener('click', () => {
    grid.forEach((row, r) => row.push(r === 0 ? `科目${row.length}` : ''));
    drawGrid();
  });
  drawGrid();
}
