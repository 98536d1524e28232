local t = {}
for i = 1, 16384 do
  t[#t + 1] = 'abcdefghijklmnopqrstuvwxyz <td class="x">  value ' .. tostring(i % 10) .. ' </td>   '
end
local page = string.sub(table.concat(t), 1, 1048576)
local total = 0
for i = 1, 300000 do
  local start = (i * 4099) % 1040000 + 1
  local chunk = string.sub(page, start, start + 4095)
  local p = string.find(chunk, '<td', 1, true) or 0
  chunk = string.sub(chunk, p)
  p = string.find(chunk, '</td>', 1, true) or 0
  local part = string.sub(chunk, 1, p + 4)
  part = string.upper(part:match('^%s*(.-)%s*$'))
  total = total + #part
end
print(total)
