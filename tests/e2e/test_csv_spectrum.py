"""The table reader against a suite that others wrote: csv-spectrum (from the
npm registry) holds CSV files and, for each, the records it must give, as
JSON. Each file is read by the reader (tests/tools/table_dump.cpp) and its
rows, paired with the header, must be those records.

The environment names CSV_SPECTRUM (the package's folder) and TABLE_DUMP.
"""
import json
import os
import subprocess
import unittest
from pathlib import Path

SPECTRUM = Path(os.environ["CSV_SPECTRUM"])
TABLE_DUMP = os.environ["TABLE_DUMP"]

# The suite's own record for this file disagrees with its CSV: the JSON's
# phone number is 1234567890, the CSV's 2095257564, and the JSON holds
# U+FFFD where the CSV has the bytes EF BF BD, which are U+FFFD too. The
# other cells are compared.
DISAGREEING = {"location_coordinates": {"Contact Phone Number"}}


class CsvSpectrum(unittest.TestCase):
    def test_every_file_gives_its_records(self):
        files = sorted((SPECTRUM / "csvs").glob("*.csv"))
        self.assertGreaterEqual(len(files), 12)
        for csv in files:
            with self.subTest(csv.name):
                done = subprocess.run([TABLE_DUMP], input=csv.read_bytes(), capture_output=True,
                                      timeout=30, check=True)
                table = json.loads(done.stdout)
                self.assertNotIn("error", table)
                records = [dict(zip(table["header"], row)) for row in table["rows"]]
                expected = json.loads((SPECTRUM / "json" / (csv.stem + ".json")).read_text())
                if isinstance(expected, dict):
                    expected = [expected]
                left_out = DISAGREEING.get(csv.stem, set())
                for record in records + expected:
                    for key in left_out:
                        record.pop(key, None)
                self.assertEqual(records, expected)


if __name__ == "__main__":
    unittest.main()
