#!/usr/bin/python3
# Reads a workbook written by the spreadsheet export with openpyxl (and its XML where openpyxl
# does not look) and prints what the export test checks, as JSON. Exit 77: openpyxl missing.
import json, re, sys, zipfile

try:
    import openpyxl
except ImportError:
    sys.exit(77)

path = sys.argv[1]
wb = openpyxl.load_workbook(path)
# the values stored beside the formulas, as a reader that does not recalculate shows them
values = openpyxl.load_workbook(path, data_only=True)
out = {"sheets": wb.sheetnames, "chartsheets": [cs.title for cs in wb.chartsheets]}
ws = wb["計算結果"]
out["max_row"] = ws.max_row
out["headers"] = [c.value for c in ws[1] if c.value is not None]
n = len(out["headers"])
hour = openpyxl.utils.get_column_letter(n + 2)
out["hour_formulas"] = {r: ws[f"{hour}{r}"].value for r in range(1, ws.max_row + 2) if ws[f"{hour}{r}"].value is not None}
out["hour_width"] = ws.column_dimensions[hour].width
wv = values["計算結果"]
out["hour_values"] = {r: wv[f"{hour}{r}"].value for r in range(1, ws.max_row + 2) if wv[f"{hour}{r}"].value is not None}
out["widths"] = [ws.column_dimensions[openpyxl.utils.get_column_letter(k)].width for k in range(1, n + 1)]
out["row2"] = [ws.cell(2, k).value for k in range(1, n + 1)]
out["times"] = [ws.cell(r, 1).value for r in range(2, out["max_row"] + 1)]
out["formats"] = [ws.cell(2, k).number_format for k in range(1, n + 1)]
b = ws.cell(2, 1).border
h = ws.cell(1, 2).border
out["borders"] = {"A2": [b.left.style, b.right.style, b.top.style, b.bottom.style],
                  "B1": [h.left.style, h.right.style, h.top.style, h.bottom.style],
                  "last": ws.cell(out["max_row"], n).border.bottom.style,
                  "inner": ws.cell(3, 2).border.bottom.style}
out["header_alignment"] = [ws["A1"].alignment.horizontal, ws["A1"].alignment.vertical, ws["A1"].alignment.wrap_text]
cf = []
for rng in ws.conditional_formatting:
    for rule in rng.rules:
        cf.append({"range": str(rng.sqref), "type": rule.type, "operator": rule.operator,
                   "formula": rule.formula, "colour": rule.dxf.font.color.rgb if rule.dxf and rule.dxf.font else None})
out["conditional"] = cf
with zipfile.ZipFile(path) as z:
    shared = z.read("xl/sharedStrings.xml").decode()
    out["superscript_runs"] = len(re.findall(r'<vertAlign val="superscript"/>', shared))
    charts = {}
    for name in sorted(n for n in z.namelist() if re.match(r"xl/charts/chart\d+\.xml$", n)):
        x = z.read(name).decode()
        charts[name] = {
            "bar": "<c:barChart>" in x, "line_series": x.count("<c:ser>") - x.count("<c:barChart>"),
            "reversed": 'orientation val="maxMin"' in x, "raised": 'baseline="30000"' in x,
            "titles": re.findall(r"<a:t>([^<]*)</a:t>", x),
            "max": re.findall(r'<c:max val="([^"]*)"/>', x), "units": re.findall(r'<c:majorUnit val="([^"]*)"/>', x),
            "legend": re.findall(r'<c:legendPos val="([^"]*)"/>', x), "formats": re.findall(r'formatCode="([^"]*)"', x),
        }
    out["charts"] = charts
print(json.dumps(out, ensure_ascii=False))
